// The feedback mail: the draft the composer gets, the result it writes, and the sheet that goes
// after every finish.
#include "NuvKit/MailView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NuvKit/NuvSettingsView.h"
#include "platform/system/MailComposeViewController.h"
#include "platform/ui/TapText.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"
#include "tests/NuvKit/KitFixture.h"

namespace NuvKit {
namespace {

namespace ui = platform::ui;
namespace sys = platform::system;
using Outcome = MailView::Outcome;

// "sent", or "error: ..." for a failure.
std::string describe(const std::optional<Outcome>& outcome) {
    // An absent outcome reads "none", a failed one its error message, and any other its result's
    // enum value as an integer, so the cases below compare plain strings such as "result 2".
    if (!outcome) {
        return "none";
    }
    // The held outcome converts to false when it carries an error, and only then is `error()`
    // read.
    if (!*outcome) {
        return "error: " + outcome->error().message;
    }
    return "result " + std::to_string(static_cast<int>(outcome->value()));
}

class MailViewTest : public KitFixture {
  protected:
    void SetUp() override {
        KitFixture::SetUp();
        // The fixture resets the shared other-apps cache; here it holds an empty list instead
        // before any settings screen is built.
        cachedOtherApps = std::vector<OtherAppsModel>{};
    }

    // The settings screen of `appName` with the feedback row tapped and the composer finished.
    std::unique_ptr<ui::ViewHost> feedback(const NuvSettingsView& screen) {
        auto host = std::make_unique<ui::ViewHost>(screen, ui::ViewHost::Configuration{}, clock);
        host->update();
        EXPECT_TRUE(ui::tapText(*host, "Feedback"));
        // Tapping the row must present exactly one sheet; the finish tests later expect this list
        // to be empty again.
        EXPECT_EQ(host->presentations(), std::vector<ui::ViewHost::PresentationStyle>{
                                             ui::ViewHost::PresentationStyle::sheet});
        // The composer's scripted finish is let run before the manual clock moves one step and the
        // host updates, so the returned host shows the screen after the finish.
        settle();
        clock.advance(1);
        host->update();
        return host;
    }

    ui::ManualFrameClock clock;
};

TEST_F(MailViewTest, theDraftGoesToTheSupportAddressWithTheAppsNameInItsSubject) {
    struct Case {
        const char* appName;
        const char* subject;
    };
    // The empty name shows that the subject keeps its trailing blank after the fixed words.
    for (const Case& c : {Case{"Tallyra", "App Feedback Tallyra"}, Case{"", "App Feedback "},
                          Case{"Nuv Notes", "App Feedback Nuv Notes"}}) {
        composer->script(sys::MailComposeResult::saved);
        feedback(NuvSettingsView("6450000001", c.appName, false, std::nullopt));
        ASSERT_FALSE(composer->drafts().empty());
        EXPECT_EQ(composer->drafts().back(),
                  (sys::MailDraft{{"support@tallyra.app"}, c.subject, ""}))
            << c.appName;
    }
    // The composer lives across the loop, so its drafts pile up, one per tapped row: three in all,
    // which is also why `back()` is read above.
    EXPECT_EQ(composer->drafts().size(), 3u);
}

TEST_F(MailViewTest, everyFinishWritesTheResultAndTakesTheSheetAway) {
    struct Case {
        Outcome scripted;
        const char* written;
    };
    // The three results are written as 0, 1 and 2 in this order; the error case is written as its
    // message.
    const Case cases[] = {
        {sys::MailComposeResult::cancelled, "result 0"},
        {sys::MailComposeResult::saved, "result 1"},
        {sys::MailComposeResult::sent, "result 2"},
        {sys::MailComposeError{"no mail client"}, "error: no mail client"},
    };
    for (const Case& c : cases) {
        composer->script(c.scripted);
        const NuvSettingsView screen("6450000001", "Tallyra", false, std::nullopt);
        const auto host = feedback(screen);
        EXPECT_EQ(describe(screen.viewModel()->mailResult.get()), c.written);
        EXPECT_TRUE(host->presentations().empty()) << c.written;
        EXPECT_FALSE(screen.viewModel()->showEmail.get()) << c.written;
        // The "Feedback" row found on the front layer means the settings screen is frontmost
        // again.
        EXPECT_NE(host->frontLayer().findText("Feedback"), nullptr) << "the screen is back";
    }
}

TEST_F(MailViewTest, anErrorWinsOverTheResultItCameWith) {
    auto stored = ui::Binding<std::optional<Outcome>>::stored(std::nullopt);
    int dismissed = 0;
    MailView view(stored, "Tallyra");
    // The view counts as presented at all times, and each dismissal is counted rather than taking
    // anything away.
    view.presentation =
        ui::PresentationMode([] { return true; }, ui::DismissAction([&dismissed] { ++dismissed; }));
    MailView::Coordinator coordinator(view);
    sys::MailComposeViewController controller;
    // Both a result and an error are passed here; the stored outcome takes the error.
    coordinator.mailComposeController(controller, sys::MailComposeResult::sent,
                                      sys::MailComposeError{"the portal went away"});
    EXPECT_EQ(describe(stored.get()), "error: the portal went away");
    EXPECT_EQ(dismissed, 1);

    // Without an error the same result is stored as "result 2", and each finish dismisses once
    // more, giving two.
    coordinator.mailComposeController(controller, sys::MailComposeResult::sent, std::nullopt);
    EXPECT_EQ(describe(stored.get()), "result 2");
    EXPECT_EQ(dismissed, 2);
}

}  // namespace
}  // namespace NuvKit
