// The share sheet: the activities that suit its items, each through its system service; success
// ends the sheet, failure keeps it and says why.
#include "platform/system/ActivityViewController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Application.h"
#include "platform/system/MailComposer.h"
#include "platform/system/Pasteboard.h"
#include "platform/system/ScriptedApplication.h"
#include "platform/system/ScriptedMailComposer.h"
#include "platform/system/ScriptedPasteboard.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"
#include "tests/platform/dispatch/MainQueueFixture.h"

namespace platform::system {
namespace {

namespace ui = platform::ui;
using Activity = ActivityViewController::ActivityType;

const std::string kLink = "https://apps.tallyra.app/app/6450000001";

class ActivityViewControllerTest : public MainQueueFixture {
  protected:
    void SetUp() override {
        MainQueueFixture::SetUp();
        Pasteboard::install(pasteboard);
        Application::install(application);
        MailComposer::install(composer);
    }
    void TearDown() override {
        Pasteboard::install(nullptr);
        Application::install(nullptr);
        MailComposer::install(nullptr);
        MainQueueFixture::TearDown();
    }

    // A sheet for `items` that records how it ended.
    std::shared_ptr<ActivityViewController> sheet(std::vector<ActivityItem> items) {
        auto controller = std::make_shared<ActivityViewController>(std::move(items));
        controller->setDismissAction(ui::DismissAction([this] { log.push_back("dismissed"); }));
        controller->completionWithItemsHandler = [this](std::optional<Activity> activity,
                                                        bool completed) {
            log.push_back(std::string(activity ? nameOf(*activity) : "none") +
                          (completed ? " completed" : " not completed"));
        };
        return controller;
    }

    // Taps the row that reads `label` where the sheet is drawn.
    void tap(const std::shared_ptr<ActivityViewController>& controller, const std::string& label) {
        ui::ManualFrameClock clock;
        ui::ViewHost host(controller->view(), {}, clock);
        const auto centre = ui::centreOfText(host.frontLayer(), label, {0, 0, 390, 844});
        ASSERT_TRUE(centre) << label;
        host.press(*centre);
        host.release(*centre);
        settle();
    }

    static void settle() {
        ASSERT_EQ(MainQueue::runUntilIdle(std::chrono::seconds(10)), MainQueue::RunOutcome::idle);
    }

    static const char* nameOf(Activity activity) {
        switch (activity) {
            case Activity::copyToPasteboard:
                return "copy";
            case Activity::open:
                return "open";
            case Activity::mail:
                return "mail";
        }
        return "";
    }

    std::shared_ptr<ScriptedPasteboard> pasteboard = std::make_shared<ScriptedPasteboard>();
    std::shared_ptr<ScriptedApplication> application = std::make_shared<ScriptedApplication>();
    std::shared_ptr<ScriptedMailComposer> composer = std::make_shared<ScriptedMailComposer>();
    std::vector<std::string> log;
};

TEST_F(ActivityViewControllerTest, theActivitiesSuitTheItems) {
    EXPECT_EQ(sheet({*URL::fromString(kLink)})->activities(),
              (std::vector<Activity>{Activity::copyToPasteboard, Activity::open, Activity::mail}));
    // A relative address cannot be opened; a text neither.
    EXPECT_EQ(sheet({*URL::fromString("app/42"), std::string("Tallyra")})->activities(),
              (std::vector<Activity>{Activity::copyToPasteboard, Activity::mail}));
    EXPECT_TRUE(sheet({})->activities().empty());
}

TEST_F(ActivityViewControllerTest, eachRowRunsItsServiceWithTheItemsAndEndsTheSheet) {
    application->answerOpen(kLink, true);
    composer->script(MailComposeResult::saved);
    composer->script(MailComposeResult::cancelled);
    struct Case {
        const char* row;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"Copy", {"copy completed", "dismissed"}},
        {"Open", {"open completed", "dismissed"}},
        {"Mail", {"mail completed", "dismissed"}},
        {"Mail", {"mail not completed", "dismissed"}},
    };
    for (const Case& c : cases) {
        log.clear();
        tap(sheet({*URL::fromString(kLink), std::string("Tallyra")}), c.row);
        EXPECT_EQ(log, c.log) << c.row;
    }
    EXPECT_EQ(pasteboard->copied(), std::vector<std::string>{kLink + "\nTallyra"});
    EXPECT_EQ(
        application->calls(),
        (std::vector<ScriptedApplication::Call>{{ScriptedApplication::Call::Kind::open, kLink}}));
    const MailDraft shared{{}, "", kLink + "\nTallyra"};
    EXPECT_EQ(composer->drafts(), (std::vector<MailDraft>{shared, shared}));
}

TEST_F(ActivityViewControllerTest, aFailureKeepsTheSheetAndSaysWhyUntilAnotherActivitySucceeds) {
    pasteboard->scriptFailure({"no desktop clipboard: neither WAYLAND_DISPLAY nor DISPLAY is set"});
    composer->script(MailComposeError{"no mail client"});
    application->answerOpen(kLink, true);
    const auto controller = sheet({*URL::fromString(kLink)});

    tap(controller, "Copy");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(controller->failure(),
              "no desktop clipboard: neither WAYLAND_DISPLAY nor DISPLAY is set");
    // The sheet shows it.
    {
        ui::ManualFrameClock clock;
        ui::ViewHost host(controller->view(), {}, clock);
        EXPECT_NE(host.presentedTree().findText(*controller->failure()), nullptr);
    }
    tap(controller, "Mail");
    EXPECT_EQ(controller->failure(), "no mail client");
    // An address nothing opens.
    application->answerOpen(kLink, false);
    tap(controller, "Open");
    EXPECT_EQ(controller->failure(), "No application could open " + kLink);
    EXPECT_TRUE(log.empty());

    application->answerOpen(kLink, true);
    tap(controller, "Open");
    EXPECT_FALSE(controller->failure());
    EXPECT_EQ(log, (std::vector<std::string>{"open completed", "dismissed"}));
}

TEST_F(ActivityViewControllerTest, theCloseButtonEndsTheSheetOnceWithoutAnActivity) {
    const auto controller = sheet({*URL::fromString(kLink)});
    controller->cancel();
    controller->cancel();
    // Ended, it takes no activity.
    controller->perform(Activity::copyToPasteboard);
    settle();
    EXPECT_EQ(log, (std::vector<std::string>{"none not completed", "dismissed"}));
    EXPECT_TRUE(pasteboard->copied().empty());
}

TEST_F(ActivityViewControllerTest, anAnswerForASheetThatIsGoneReachesNobody) {
    {
        const auto controller = sheet({*URL::fromString(kLink)});
        controller->perform(Activity::copyToPasteboard);
    }
    settle();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(pasteboard->copied(), std::vector<std::string>{kLink});
}

}  // namespace
}  // namespace platform::system
