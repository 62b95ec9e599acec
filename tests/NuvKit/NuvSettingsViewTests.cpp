// The settings screen: its rows by tag, the store addresses, the app identity of the last screen
// made, the share sheet and the header's destination.
#include "NuvKit/NuvSettingsView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TapText.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"
#include "tests/NuvKit/KitFixture.h"

namespace NuvKit {
namespace {

namespace ui = platform::ui;
using Style = ui::ViewHost::PresentationStyle;

// KitFixture supplies the scripted application, the pasteboard, the log of opened addresses, the
// app identity globals and settle(), which the tests below read.
class NuvSettingsViewTest : public KitFixture {
  protected:
    // Runs the base setup first, then fills the app-list cache so the screen has nothing to fetch.
    void SetUp() override {
        KitFixture::SetUp();
        // The list below the rows is kept empty: these tests send no request.
        cachedOtherApps = std::vector<OtherAppsModel>{};
    }

    // Lays out once on creation, so rows and texts can be found without a further update.
    std::unique_ptr<ui::ViewHost> host(const NuvSettingsView& screen) {
        auto made = std::make_unique<ui::ViewHost>(screen, ui::ViewHost::Configuration{}, clock);
        made->update();
        return made;
    }

    // Taps the text that reads `text` on the front layer, then lets the presentations settle.
    void tap(ui::ViewHost& host, const std::string& text) {
        ASSERT_TRUE(ui::tapText(host, text)) << text;
        // settle() runs pending work, then the one-second advance and update() let a sheet or
        // cover finish presenting or dismissing before the caller checks.
        settle();
        clock.advance(1);
        host.update();
    }

    ui::ManualFrameClock clock;
};

// Tags 0, 5 and -1 must change no flag, call nothing and open nothing. Then tag 3 opens the
// developer page, tag 2 raises the share flag and tag 4 the email flag.
TEST_F(NuvSettingsViewTest, tagsOutsideOneToFourDoNothing) {
    const NuvSettingsView screen("6450000001", "Tallyra", false, std::nullopt);
    SettingsViewModel& viewModel = *screen.viewModel();
    for (const int tag : {0, 5, -1}) {
        viewModel.performAction(tag);
    }
    settle();
    EXPECT_FALSE(viewModel.showShare.get());
    EXPECT_FALSE(viewModel.showEmail.get());
    EXPECT_FALSE(viewModel.showErrorMessage.get());
    EXPECT_TRUE(application->calls().empty());
    EXPECT_TRUE(openedURLs.empty());

    // Checked without settle(), so opening the developer page is recorded at once.
    viewModel.performAction(3);
    EXPECT_EQ(openedURLs,
              std::vector<std::string>{"https://apps.tallyra.app/developer/id1650000000"});
    viewModel.performAction(2);
    viewModel.performAction(4);
    EXPECT_TRUE(viewModel.showShare.get());
    EXPECT_TRUE(viewModel.showEmail.get());
}

// The app id goes into the path; anything after "?" in it is dropped in favour of the rating
// query, a "#" part stays at the end, an id with a space opens nothing, and the store-origin
// variable replaces scheme, host and port.
TEST_F(NuvSettingsViewTest, rateOpensTheAppsPageWithTheReviewQueryInPlaceOfAnyOther) {
    struct Case {
        const char* appId;
        const char* storeOrigin;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"6450000001", nullptr, {"https://apps.tallyra.app/app/6450000001?action=write-review"}},
        {"", nullptr, {"https://apps.tallyra.app/app/?action=write-review"}},
        {"42?ref=home&x=1", nullptr, {"https://apps.tallyra.app/app/42?action=write-review"}},
        {"42#reviews", nullptr, {"https://apps.tallyra.app/app/42?action=write-review#reviews"}},
        {"64 50", nullptr, {}},
        {"42",
         "https://store.example.test:8443/",
         {"https://store.example.test:8443/app/42?action=write-review"}},
    };
    for (const Case& c : cases) {
        // Each case gets a new scripted application and reruns the fixture setup so its record
        // starts empty; TearDown at the end of the loop clears the case before the next.
        application = std::make_shared<platform::system::ScriptedApplication>();
        SetUp();
        // Set before the screen is built, since the address is checked only after that screen's
        // rate action.
        if (c.storeOrigin != nullptr) {
            ::setenv("TALLYRA_STORE_ORIGIN", c.storeOrigin, 1);
        }
        const NuvSettingsView screen(c.appId, "Tallyra", false, std::nullopt);
        screen.viewModel()->performAction(1);
        settle();
        EXPECT_EQ(applicationOpened(), c.opened) << c.appId;
        TearDown();
    }
}

// Building a screen writes the shared app id and name, and the last one built wins; both screens'
// rate actions open the page for "222".
TEST_F(NuvSettingsViewTest, theLastScreenMadeGivesTheIdentityForEveryScreen) {
    EXPECT_EQ(currentAppId, "");
    EXPECT_EQ(currentAppName, "");
    const NuvSettingsView first("111", "First", false, std::nullopt);
    const NuvSettingsView second("222", "Second", false, std::nullopt, ui::text("Pro"));
    EXPECT_EQ(currentAppId, "222");
    EXPECT_EQ(currentAppName, "Second");

    first.viewModel()->performAction(1);
    second.viewModel()->performAction(1);
    settle();
    EXPECT_EQ(applicationOpened(),
              (std::vector<std::string>{"https://apps.tallyra.app/app/222?action=write-review",
                                        "https://apps.tallyra.app/app/222?action=write-review"}));
    // The first screen's share sheet offers the second's page too.
    auto shown = host(first);
    // Though built as "111", the first screen's sheet shows the second screen's address, because
    // it reads the shared identity.
    tap(*shown, "Share Application");
    EXPECT_NE(shown->frontLayer().findText("https://apps.tallyra.app/app/222"), nullptr);
}

TEST_F(NuvSettingsViewTest, theShareSheetOpensAndOpensAgainAfterItWasDismissed) {
    const NuvSettingsView screen("6450000001", "Tallyra", false, std::nullopt);
    auto shown = host(screen);
    EXPECT_TRUE(shown->presentations().empty());

    tap(*shown, "Share Application");
    EXPECT_EQ(shown->presentations(), std::vector<Style>{Style::sheet});
    EXPECT_TRUE(screen.viewModel()->showShare.get());
    EXPECT_NE(shown->frontLayer().findText("https://apps.tallyra.app/app/6450000001"), nullptr);

    // Copying the link ends the sheet, and the flag goes back.
    tap(*shown, "Copy");
    EXPECT_TRUE(shown->presentations().empty());
    EXPECT_FALSE(screen.viewModel()->showShare.get());
    EXPECT_EQ(pasteboard->copied(),
              std::vector<std::string>{"https://apps.tallyra.app/app/6450000001"});

    // The sheet opens again only because copying put the share flag back to false.
    tap(*shown, "Share Application");
    EXPECT_EQ(shown->presentations(), std::vector<Style>{Style::sheet});
    EXPECT_TRUE(screen.viewModel()->showShare.get());
}

// With a fifth argument, tapping the header's text presents that view as a full-screen cover;
// without one, the tap presents nothing and "Pro page" is nowhere.
TEST_F(NuvSettingsViewTest, theHeaderOpensItsDestinationFullScreenWhenThereIsOne) {
    struct Case {
        const char* name;
        std::optional<NuvSettingsView> screen;
        std::vector<Style> after;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"with a destination",
         NuvSettingsView("6450000001", "Tallyra", false, ui::text("Go Pro"), ui::text("Pro page")),
         {Style::fullScreenCover}});
    cases.push_back(
        {"without one", NuvSettingsView("6450000001", "Tallyra", false, ui::text("Go Pro")), {}});
    for (const Case& c : cases) {
        auto shown = host(*c.screen);
        tap(*shown, "Go Pro");
        EXPECT_EQ(shown->presentations(), c.after) << c.name;
        EXPECT_EQ(shown->frontLayer().findText("Pro page") != nullptr, !c.after.empty()) << c.name;
    }
}

// The xmark image is found once in both cases; only with the third argument false does tapping it
// call the injected dismiss action.
TEST_F(NuvSettingsViewTest, theCloseButtonDismissesTheScreenUnlessItIsHidden) {
    for (const bool hide : {false, true}) {
        int dismissed = 0;
        auto shown = host(NuvSettingsView("6450000001", "Tallyra", hide, std::nullopt));
        // Installed after the host is made, so update() is needed for the view to see the counting
        // dismiss action.
        shown->setEnvironment([&dismissed](ui::EnvironmentValues& environment) {
            environment.dismiss = ui::DismissAction([&dismissed] { ++dismissed; });
        });
        shown->update();
        const auto marks = shown->presentedTree().findAll([](const ui::LaidOutView& view) {
            return view.kind == ui::ViewKind::image && view.view.node().imageName == "xmark";
        });
        ASSERT_EQ(marks.size(), 1u);
        const ui::Rect frame = marks.front()->contentFrame;
        shown->press({frame.midX(), frame.midY()});
        shown->release({frame.midX(), frame.midY()});
        settle();
        EXPECT_EQ(dismissed, hide ? 0 : 1) << (hide ? "hidden" : "shown");
    }
}

// With the third argument true, the "GENERAL" title sits above the rate row and all four rows are
// still drawn.
TEST_F(NuvSettingsViewTest, withoutAHeaderTheColumnBeginsWithTheGeneralSection) {
    auto shown = host(NuvSettingsView("6450000001", "Tallyra", true, std::nullopt));
    const auto* title = shown->presentedTree().findText("GENERAL");
    const auto* rate = shown->presentedTree().findText("Rate Application");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(rate, nullptr);
    EXPECT_LT(title->frame.y, rate->frame.y);
    for (const char* row : {"Share Application", "More Applications", "Feedback"}) {
        EXPECT_NE(shown->presentedTree().findText(row), nullptr) << row;
    }
    // A tap above the section reaches nothing.
    shown->press({195, title->frame.y - 12});
    shown->release({195, title->frame.y - 12});
    settle();
    EXPECT_TRUE(shown->presentations().empty());
    EXPECT_TRUE(openedURLs.empty());
    EXPECT_TRUE(application->calls().empty());
}

}  // namespace
}  // namespace NuvKit
