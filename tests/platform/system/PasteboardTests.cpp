// The desktop's clipboard: through the display server's helper where one runs, a clear failure
// where none does.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/MainQueue.h"
#include "platform/system/DesktopPasteboard.h"
#include "tests/platform/dispatch/MainQueueFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/XvfbServer.h"

namespace platform::system {
namespace {

class DesktopPasteboardTest : public MainQueueFixture {
  protected:
    void TearDown() override {
        restore();
        MainQueueFixture::TearDown();
    }

    // The desktop of the fixture again: no display server, the programs of PATH.
    void restore() {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        if (savedPath_) {
            ::setenv("PATH", savedPath_->c_str(), 1);
            savedPath_.reset();
        }
    }

    // Copies `text` and runs the main queue until the one completion has come.
    static std::optional<PasteboardError> copy(const std::string& text) {
        DesktopPasteboard pasteboard;
        std::vector<std::optional<PasteboardError>> answers;
        pasteboard.setString(text, [&answers](std::optional<PasteboardError> error) {
            EXPECT_TRUE(MainQueue::isMainThread());
            answers.push_back(std::move(error));
        });
        EXPECT_TRUE(answers.empty()) << "the completion ran before setString returned";
        EXPECT_EQ(MainQueue::runUntilIdle(std::chrono::seconds(30)), MainQueue::RunOutcome::idle);
        if (answers.size() != 1) {
            ADD_FAILURE() << answers.size() << " completions";
            return PasteboardError{"no completion"};
        }
        return answers.front();
    }

    void emptyPath() {
        savedPath_ = std::getenv("PATH");
        empty_ = testsupport::makeTemporaryFolder("no-programs");
        ::setenv("PATH", empty_.c_str(), 1);
    }

  private:
    std::optional<std::string> savedPath_;
    std::filesystem::path empty_;
};

TEST_F(DesktopPasteboardTest, withoutADisplayServerACopyFailsAndSaysWhy) {
    const auto error = copy("https://apps.tallyra.app/app/6450000001");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message,
              "no desktop clipboard: neither WAYLAND_DISPLAY nor DISPLAY is set, so no display "
              "server is there to hold the text");
}

TEST_F(DesktopPasteboardTest, aMissingHelperIsNamed) {
    struct Case {
        const char* variable;
        const char* helper;
    };
    for (const Case& c : {Case{"DISPLAY", "xclip"}, Case{"WAYLAND_DISPLAY", "wl-copy"}}) {
        ::setenv(c.variable, "unused-display", 1);
        emptyPath();
        const auto error = copy("x");
        ASSERT_TRUE(error) << c.helper;
        EXPECT_EQ(error->message, std::string("cannot copy: ") + c.helper +
                                      " is not installed (the desktop's clipboard needs it)");
        restore();
    }
}

TEST_F(DesktopPasteboardTest, onAnXServerTheTextCanBePastedByAnotherProgram) {
    const auto server = testsupport::XvfbServer::start(640, 480);
    if (!server) {
        GTEST_SKIP() << server.error();
    }
    const std::string display = server.value()->display();
    const auto xclip = testsupport::findProgram("xclip");
    if (!xclip) {
        GTEST_SKIP() << "xclip is not installed (scripts/setup installs it)";
    }
    ::setenv("DISPLAY", display.c_str(), 1);
    const std::string link = "https://apps.tallyra.app/app/6450000001";
    const auto error = copy(link);
    ASSERT_FALSE(error) << error->message;

    // Another program on the same display reads it back.
    testsupport::ChildProcess paste(xclip->string(), {"-selection", "clipboard", "-out"},
                                    {"DISPLAY=" + display});
    ASSERT_EQ(paste.waitForExit(std::chrono::seconds(30)), 0) << paste.standardError();
    EXPECT_EQ(paste.standardOutput(), link);

    // An X server that went away: the helper gives up, before it has read a text larger than a
    // pipe holds, and the copy says so rather than ending the process by SIGPIPE.
    ::setenv("DISPLAY", ":999", 1);
    const auto gone = copy(std::string(1 << 20, 'x'));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->message, "cannot copy: xclip gave up (exit status 1)");
}

}  // namespace
}  // namespace platform::system
