#include "platform/system/SystemSound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dispatch/MainQueue.h"
#include "platform/system/CanberraSoundPlayer.h"
#include "platform/system/RecordingSoundPlayer.h"
#include "tests/platform/dispatch/MainQueueFixture.h"

namespace platform::system {
namespace {

using namespace std::chrono_literals;

std::vector<unsigned char> fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t littleEndian(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes.at(at + static_cast<std::size_t>(i));
    }
    return value;
}

class SystemSoundTest : public MainQueueFixture {
  protected:
    void TearDown() override {
        SystemSound::install(nullptr);
        MainQueueFixture::TearDown();
    }
};

TEST_F(SystemSoundTest, theBuildShipsTwoDifferentClicksAsPlainWaveFiles) {
    const auto folder = CanberraSoundPlayer::defaultSoundsFolder();
    const auto keyClick = fileBytes(folder / "1123.wav");
    const auto deleteClick = fileBytes(folder / "1155.wav");
    for (const auto* sound : {&keyClick, &deleteClick}) {
        ASSERT_GT(sound->size(), 44u);
        EXPECT_EQ(std::string(sound->begin(), sound->begin() + 4), "RIFF");
        EXPECT_EQ(std::string(sound->begin() + 8, sound->begin() + 16), "WAVEfmt ");
        EXPECT_EQ(littleEndian(*sound, 4, 4), sound->size() - 8);
        EXPECT_EQ(littleEndian(*sound, 20, 2), 1u);  // PCM
        EXPECT_EQ(littleEndian(*sound, 22, 2), 1u);  // mono
        EXPECT_EQ(littleEndian(*sound, 24, 4), 44100u);
        EXPECT_EQ(littleEndian(*sound, 34, 2), 16u);
        EXPECT_EQ(std::string(sound->begin() + 36, sound->begin() + 40), "data");
        EXPECT_EQ(littleEndian(*sound, 40, 4), sound->size() - 44);
    }
    EXPECT_NE(keyClick, deleteClick);
}

TEST_F(SystemSoundTest, soundsGoToTheInstalledPlayerInOrder) {
    auto recorder = std::make_shared<RecordingSoundPlayer>();
    SystemSound::install(recorder);
    EXPECT_EQ(SystemSound::player(), recorder);
    SystemSound::play(1123);
    SystemSound::play(1155);
    SystemSound::play(1123);
    EXPECT_EQ(recorder->played(), (std::vector<SystemSoundID>{1123, 1155, 1123}));

    SystemSound::install(nullptr);
    EXPECT_NE(dynamic_cast<CanberraSoundPlayer*>(SystemSound::player().get()), nullptr);
}

// The test programs run with no sound server and no sound device (see DesktopFixture.h), as a
// machine without sound does.
TEST_F(SystemSoundTest, withoutASoundServerASoundIsSkippedAndTheReasonKept) {
    CanberraSoundPlayer player;
    EXPECT_FALSE(player.lastFailure());

    testing::internal::CaptureStderr();
    player.play(1123);
    player.play(1123);
    ASSERT_EQ(MainQueue::runUntilIdle(30s), MainQueue::RunOutcome::idle);
    const std::string logged = testing::internal::GetCapturedStderr();

    const auto failure = player.lastFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->sound, 1123u);
    EXPECT_EQ(failure->message.rfind("sound 1123: ", 0), 0u) << failure->message;
    EXPECT_EQ(failure->message.find("no sound file"), std::string::npos) << failure->message;
    const std::string line = "SystemSound: " + failure->message + "\n";
    const auto first = logged.find(line);
    EXPECT_NE(first, std::string::npos) << logged;
    EXPECT_EQ(logged.find(line, first + 1), std::string::npos) << "reported twice:\n" << logged;
}

TEST_F(SystemSoundTest, aSoundWithoutAFileIsSkippedAndNamesTheFile) {
    const auto folder = CanberraSoundPlayer::defaultSoundsFolder();
    CanberraSoundPlayer player(folder);
    player.play(4242);
    ASSERT_EQ(MainQueue::runUntilIdle(30s), MainQueue::RunOutcome::idle);
    const auto failure = player.lastFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->sound, 4242u);
    EXPECT_EQ(failure->message, "sound 4242: no sound file " + (folder / "4242.wav").string());
}

}  // namespace
}  // namespace platform::system
