/*
 * Tests the device idiom: its raw values, reading it from an environment value (with a complaint
 * for a bad one), and the process-wide setter. It also tests the main screen's default bounds and
 * how they are set. The tests that change the shared idiom or bounds set them again before they
 * end.
 */
#include "platform/system/Device.h"

#include <gtest/gtest.h>

#include "platform/system/Screen.h"

namespace platform::system {
namespace {

// The values skip 4: carPlay is 3 and mac is 5.
TEST(Device, idiomsKeepThePhoneSystemsRawValues) {
    const struct {
        UserInterfaceIdiom idiom;
        int raw;
    } cases[] = {
        {UserInterfaceIdiom::unspecified, -1}, {UserInterfaceIdiom::phone, 0},
        {UserInterfaceIdiom::pad, 1},          {UserInterfaceIdiom::tv, 2},
        {UserInterfaceIdiom::carPlay, 3},      {UserInterfaceIdiom::mac, 5},
        {UserInterfaceIdiom::vision, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.idiom), c.raw);
    }
}

// Names match without regard to case but otherwise exactly, with no trimming or prefix matching;
// an unset value (null) means a phone with no complaint, while an empty string complains.
TEST(Device, theEnvironmentNamesTheIdiomAndABadValueMeansAPhoneWithAComplaint) {
    const struct {
        const char* value;
        UserInterfaceIdiom idiom;
        bool complains;
    } cases[] = {
        {nullptr, UserInterfaceIdiom::phone, false},
        {"phone", UserInterfaceIdiom::phone, false},
        {"pad", UserInterfaceIdiom::pad, false},
        {"PAD", UserInterfaceIdiom::pad, false},
        {"carplay", UserInterfaceIdiom::carPlay, false},
        {"carPlay", UserInterfaceIdiom::carPlay, false},
        {"tv", UserInterfaceIdiom::tv, false},
        {"mac", UserInterfaceIdiom::mac, false},
        {"vision", UserInterfaceIdiom::vision, false},
        {"unspecified", UserInterfaceIdiom::unspecified, false},
        {"", UserInterfaceIdiom::phone, true},
        {"tablet", UserInterfaceIdiom::phone, true},
        {" pad", UserInterfaceIdiom::phone, true},
        {"pads", UserInterfaceIdiom::phone, true},
    };
    for (const auto& c : cases) {
        const auto [idiom, complaint] = Device::idiomFromEnvironment(c.value);
        const std::string value = c.value ? c.value : "(unset)";
        EXPECT_EQ(idiom, c.idiom) << value;
        EXPECT_EQ(!complaint.empty(), c.complains) << value;
    }
    // The complaint quotes the value, lists every accepted name and says the device is taken to be
    // a phone.
    EXPECT_EQ(Device::idiomFromEnvironment("tablet").complaint,
              "Device: NUVKIT_DEVICE_IDIOM=\"tablet\" is not one of unspecified, phone, pad, tv, "
              "carPlay, mac, vision; the device is a phone");
}

TEST(Device, aPhoneUntilTheHostSaysOtherwise) {
    // The test programs run without NUVKIT_DEVICE_IDIOM.
    EXPECT_EQ(Device::userInterfaceIdiom(), UserInterfaceIdiom::phone);
    Device::setUserInterfaceIdiom(UserInterfaceIdiom::pad);
    EXPECT_EQ(Device::userInterfaceIdiom(), UserInterfaceIdiom::pad);
    // Sets the phone idiom again so later tests see the default.
    Device::setUserInterfaceIdiom(UserInterfaceIdiom::phone);
}

TEST(Screen, theMainScreenIsAPhonesUntilTheHostSetsItsBounds) {
    auto& screen = Screen::main();
    // Unset bounds report a phone's 390 by 844.
    EXPECT_EQ(screen.bounds(), (Screen::Bounds{390, 844}));
    screen.setBounds({1024, 1366});
    EXPECT_EQ(Screen::main().bounds(), (Screen::Bounds{1024, 1366}));
    screen.setBounds({});
}

}  // namespace
}  // namespace platform::system
