// The onboarding pager: pages turned by swipes and by its button, the indicator, the last page,
// and what a page shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NuvKit/NuvOnboardingView.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/TapText.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"

namespace NuvKit {
namespace {

namespace ui = platform::ui;
using Page = NuvOnboardingPageModel;

// A page with no symbol, image or own view, only a title and a fixed description, so it always
// renders through the texts path.
Page textPage(std::string title) {
    return Page(std::nullopt, std::nullopt, std::move(title), "About " + std::string("it"),
                std::nullopt);
}

// SetUp switches the main bundle name and TearDown sets another, so each test starts from the same
// bundle.
class NuvOnboardingViewTest : public testing::Test {
  protected:
    void SetUp() override { platform::Bundle::setMainName("NuvKitGallery"); }
    void TearDown() override { platform::Bundle::setMainName("TallyraWidget"); }

    // Without a callback the optional stays empty and the pager has no finish action, so
    // `finished` cannot move; with one, each finish adds one. update() lays out the first frame so
    // texts and capsules can be queried at once.
    std::unique_ptr<ui::ViewHost> host(std::vector<Page> pages, bool withCallback = true) {
        std::optional<std::function<void()>> done;
        if (withCallback) {
            // Captures the fixture; each test destroys its host before the fixture goes away.
            done = [this] { ++finished; };
        }
        auto made = std::make_unique<ui::ViewHost>(NuvOnboardingView(std::move(pages), done),
                                                   ui::ViewHost::Configuration{}, clock);
        made->update();
        return made;
    }
    // ASSERT in a void helper only leaves the helper, so the test carries on. The one-second
    // advance lets any page transition end before the next check.
    void press(ui::ViewHost& host, const std::string& label) {
        ASSERT_TRUE(ui::tapText(host, label)) << label;
        clock.advance(1);
    }
    // Drags from (200, 300) in ten steps of dx / 10, 0.02 s apart, then releases at the full
    // offset. With dx = -250 the finger goes 175, 150, ... down to -50; a negative dx turns
    // forward, a positive one turns back.
    void swipe(ui::ViewHost& host, double dx) {
        host.press({200, 300});
        for (int step = 1; step <= 10; ++step) {
            clock.advance(0.02);
            host.move({200 + dx * step / 10, 300});
            host.update();
        }
        host.release({200 + dx, 300});
        host.update();
        clock.advance(1);
    }
    // The indicator: each capsule's width, in order.
    std::vector<double> capsules(ui::ViewHost& host) {
        std::vector<double> widths;
        for (const auto* capsule : host.presentedTree().findAll(
                 [](const ui::LaidOutView& view) { return view.kind == ui::ViewKind::capsule; })) {
            // The current page's capsule is 20 wide and every other one 10, so the list shows both
            // the page count and the current index.
            widths.push_back(capsule->contentFrame.width);
        }
        return widths;
    }
    // Uses the centre of visible text, so a page laid out off-screen does not count as shown.
    bool shows(ui::ViewHost& host, const std::string& text) {
        return ui::centreOfVisibleText(host, text).has_value();
    }

    ui::ManualFrameClock clock;
    // Counts calls to the finish callback; cases that reuse the fixture set it back to zero.
    int finished = 0;
};

TEST_F(NuvOnboardingViewTest, theButtonAndSwipesWalkThePagesAndTheLastPageFinishes) {
    struct Step {
        const char* action;
        const char* title;
        const char* button;
        std::vector<double> indicator;
        int finished;
    };
    auto pager = host({textPage("One"), textPage("Two"), textPage("Three")});
    // "start" runs no action and checks the first state. Swiping past the last page stays on
    // "Three", and each "Get Started" press calls the callback again without leaving the page, so
    // the count goes 1, then 2.
    const std::vector<Step> steps{
        {"start", "One", "Next", {20, 10, 10}, 0},
        {"next", "Two", "Next", {10, 20, 10}, 0},
        {"swipe back", "One", "Next", {20, 10, 10}, 0},
        {"swipe on", "Two", "Next", {10, 20, 10}, 0},
        {"swipe on", "Three", "Get Started", {10, 10, 20}, 0},
        {"swipe past the end", "Three", "Get Started", {10, 10, 20}, 0},
        {"get started", "Three", "Get Started", {10, 10, 20}, 1},
        {"get started", "Three", "Get Started", {10, 10, 20}, 2},
    };
    for (const Step& step : steps) {
        const std::string action = step.action;
        if (action == "next") {
            press(*pager, "Next");
        } else if (action == "get started") {
            press(*pager, "Get Started");
        } else if (action == "swipe back") {
            // A rightward drag of 250 turns back one page.
            swipe(*pager, 250);
        } else if (action == "swipe on" || action == "swipe past the end") {
            swipe(*pager, -250);
        }
        EXPECT_TRUE(shows(*pager, step.title)) << action << ": " << step.title;
        EXPECT_TRUE(shows(*pager, step.button)) << action;
        EXPECT_EQ(capsules(*pager), step.indicator) << action;
        EXPECT_EQ(finished, step.finished) << action;
    }
}

TEST_F(NuvOnboardingViewTest, fewPagesOrNoCallbackStillWork) {
    struct Case {
        const char* name;
        std::vector<Page> pages;
        bool callback;
        std::size_t capsules;
        int finishedAfterTwoPresses;
    };
    std::vector<Case> cases;
    // With no pages there are no capsules, yet both presses find "Get Started" and finish, so
    // finished ends at 2.
    cases.push_back({"no pages", {}, true, 0, 2});
    cases.push_back({"one page", {textPage("Only")}, true, 1, 2});
    cases.push_back({"no callback", {textPage("Only")}, false, 1, 0});
    // Two pages alike are still two pages.
    cases.push_back({"twins", {textPage("Same"), textPage("Same")}, true, 2, 1});
    for (Case& c : cases) {
        finished = 0;
        auto pager = host(c.pages, c.callback);
        EXPECT_EQ(capsules(*pager).size(), c.capsules) << c.name;
        // Each press picks the button now on screen, so a short pager finishes on the first press
        // and a longer one turns a page first.
        for (int i = 0; i < 2; ++i) {
            const bool last = shows(*pager, "Get Started");
            press(*pager, last ? "Get Started" : "Next");
        }
        EXPECT_EQ(finished, c.finishedAfterTwoPresses) << c.name;
    }
}

TEST_F(NuvOnboardingViewTest, aPageShowsItsOwnViewOrItsTextsAndOneArtwork) {
    struct Case {
        const char* name;
        Page page;
        std::vector<std::string> shown;
        std::vector<std::string> symbols;
        bool picture;
    };
    // An image name wins over a symbol name, and an own view replaces both the artwork and the two
    // texts.
    const std::vector<Case> cases{
        {"symbol",
         Page("globe", std::nullopt, "Title", "Words", std::nullopt),
         {"Title", "Words"},
         {"globe"},
         false},
        {"image wins over symbol",
         Page("globe", "onboarding-widget", "Title", "Words", std::nullopt),
         {"Title", "Words"},
         {},
         true},
        {"neither",
         Page(std::nullopt, std::nullopt, "Title", "Words", std::nullopt),
         {"Title", "Words"},
         {},
         false},
        {"own view",
         Page("globe", "onboarding-widget", "Title", "Words", ui::text("Mine")),
         {"Mine"},
         {},
         false},
        // Without an entry in the string table a text shows as it is; with one, translated.
        {"looked up",
         Page(std::nullopt, std::nullopt, "Two sizes", "Untranslated words", std::nullopt),
         {"Two sizes", "Untranslated words"},
         {},
         false},
    };
    for (const Case& c : cases) {
        auto pager = host({c.page});
        for (const std::string& text : c.shown) {
            EXPECT_TRUE(shows(*pager, text)) << c.name << ": " << text;
        }
        // Only the own-view case shows "Mine"; its page must not draw its title as well.
        if (c.shown.front() == "Mine") {
            EXPECT_FALSE(shows(*pager, "Title")) << c.name;
        }
        std::vector<std::string> symbols;
        bool picture = false;
        pager->presentedTree().walk([&](const ui::LaidOutView& view) {
            if (view.kind == ui::ViewKind::image) {
                // System symbols are counted by name, except "arrow.right", which the test skips
                // so that only the page's artwork is counted; any non-symbol image counts as the
                // picture.
                if (view.view.node().systemSymbol) {
                    if (view.view.node().imageName != "arrow.right") {
                        symbols.push_back(view.view.node().imageName);
                    }
                } else {
                    picture = true;
                }
            }
        });
        EXPECT_EQ(symbols, c.symbols) << c.name;
        EXPECT_EQ(picture, c.picture) << c.name;
    }
}

}  // namespace
}  // namespace NuvKit
