// The mail composer's screen: the draft goes to the mail client once it is on screen, and how it
// ended goes to the delegate.
#include "platform/system/MailComposeViewController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/ScriptedMailComposer.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"
#include "tests/platform/dispatch/MainQueueFixture.h"

namespace platform::system {
namespace {

namespace ui = platform::ui;

// Records each finish as the result's integer value, followed by a space and the error's message
// when there is one: saved with no error gives "1", and failed with "no mail client" gives "3 no
// mail client".
struct RecordingDelegate final : MailComposeViewControllerDelegate {
    void mailComposeController(MailComposeViewController&, MailComposeResult result,
                               const std::optional<MailComposeError>& error) override {
        finishes.push_back(std::to_string(static_cast<int>(result)) +
                           (error ? " " + error->message : ""));
    }
    std::vector<std::string> finishes;
};

class MailComposeViewControllerTest : public MainQueueFixture {
  protected:
    // The scripted composer is installed as the shared one before any controller exists, and
    // TearDown removes it before the main queue fixture is torn down.
    void SetUp() override {
        MainQueueFixture::SetUp();
        MailComposer::install(composer);
    }
    void TearDown() override {
        MailComposer::install(nullptr);
        MainQueueFixture::TearDown();
    }

    // Each call makes a fresh controller, but all of them share the one recording delegate, so
    // finishes from several controllers land in one list.
    std::shared_ptr<MailComposeViewController> composerScreen() {
        auto controller = std::make_shared<MailComposeViewController>();
        controller->setToRecipients({"support@tallyra.app"});
        controller->setSubject("App Feedback Tallyra");
        controller->mailComposeDelegate = delegate;
        return controller;
    }

    // Runs the main queue until it is idle, with ten seconds as the limit; because this ASSERT
    // sits in a helper, a failure ends only the helper and not the test.
    static void settle() {
        ASSERT_EQ(MainQueue::runUntilIdle(std::chrono::seconds(10)), MainQueue::RunOutcome::idle);
    }

    std::shared_ptr<ScriptedMailComposer> composer = std::make_shared<ScriptedMailComposer>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(MailComposeViewControllerTest, onScreenItHandsTheDraftOnOnceAndTellsTheDelegateHowItEnded) {
    // Only one outcome is scripted: if the second drawing handed the draft on again, the drafts
    // below would hold two entries.
    composer->script(MailComposeResult::saved);
    const auto controller = composerScreen();
    EXPECT_TRUE(composer->drafts().empty()) << "made, not yet on screen";

    ui::ManualFrameClock clock;
    ui::ViewHost host(controller->view(), {}, clock);
    host.update();
    EXPECT_NE(host.presentedTree().findText("App Feedback Tallyra"), nullptr);
    // Drawn again, it does not hand the draft on again.
    host.setRoot(ui::vstack({controller->view()}));
    host.update();
    settle();
    EXPECT_EQ(composer->drafts(),
              (std::vector<MailDraft>{{{"support@tallyra.app"}, "App Feedback Tallyra", ""}}));
    EXPECT_EQ(delegate->finishes, std::vector<std::string>{"1"});
}

TEST_F(MailComposeViewControllerTest, anErrorReachesTheDelegateAsAFailure) {
    composer->script(MailComposeError{"no mail client"});
    const auto controller = composerScreen();
    controller->handOver();
    settle();
    EXPECT_EQ(delegate->finishes, std::vector<std::string>{"3 no mail client"});
}

TEST_F(MailComposeViewControllerTest, aComposerDismissedOrGoneBeforeTheAnswerTellsNobody) {
    composer->script(MailComposeResult::sent);
    composer->script(MailComposeResult::sent);
    const auto dismissed = composerScreen();
    dismissed->handOver();
    dismissed->dismiss(true);
    // This controller is a temporary, released at the end of this statement and before settle runs
    // the composer's answer; like the dismissed one, it reaches no delegate.
    composerScreen()->handOver();
    settle();
    EXPECT_EQ(composer->drafts().size(), 2u);
    EXPECT_TRUE(delegate->finishes.empty());
}

}  // namespace
}  // namespace platform::system
