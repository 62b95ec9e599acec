// Scroll views and paged views: dragged and turned by wheel, never past their ends, pages chosen
// by a swipe and bound to the caller's selection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"

namespace platform::ui {
namespace {

class ScrollViewTest : public testing::Test {
  protected:
    ScrollViewTest() {
        configuration.size = {200, 400};
        configuration.safeAreaInsets = {};
        configuration.scale = 1;
    }
    // Twenty rows of 50 points, each a button that logs its number.
    View rows() {
        std::vector<View> list;
        for (int i = 0; i < 20; ++i) {
            list.push_back(button([this, i] { log.push_back(i); },
                                  color(Color::blue()).frame(std::nullopt, 50))
                               .testIdentifier("row " + std::to_string(i)));
        }
        return vstack(Alignment::center, 0, list);
    }
    double rowY(ViewHost& host, int row) {
        return host.presentedTree().findIdentifier("row " + std::to_string(row))->frame.y;
    }
    void drag(ViewHost& host, Point from, Point to) {
        host.press(from);
        for (int step = 1; step <= 10; ++step) {
            clock.advance(0.05);
            host.move({from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10});
            host.update();
        }
        // Held still before letting go: no coasting.
        clock.advance(0.2);
        host.move(to);
        host.release(to);
        host.update();
        clock.advance(1);
    }

    ViewHost::Configuration configuration;
    ManualFrameClock clock;
    std::vector<int> log;
};

TEST_F(ScrollViewTest, aDragMovesTheContentAndNeverPastEitherEnd) {
    ViewHost host(ScrollView(rows()), configuration, clock);
    EXPECT_DOUBLE_EQ(rowY(host, 0), 0);
    drag(host, {100, 300}, {100, 150});
    EXPECT_DOUBLE_EQ(rowY(host, 0), -150);
    // The content is 1000 points long in a 400-point view: 600 is as far as it goes.
    drag(host, {100, 390}, {100, 10});
    drag(host, {100, 390}, {100, 10});
    EXPECT_DOUBLE_EQ(rowY(host, 0), -600);
    drag(host, {100, 10}, {100, 390});
    drag(host, {100, 10}, {100, 390});
    EXPECT_DOUBLE_EQ(rowY(host, 0), 0);
    EXPECT_TRUE(log.empty()) << "a drag is no tap";
}

TEST_F(ScrollViewTest, aWheelScrollsTheViewUnderItAndStopsAtTheEnds) {
    ViewHost host(ScrollView(rows()), configuration, clock);
    host.scroll({100, 100}, 0, 120);
    host.update();
    EXPECT_DOUBLE_EQ(rowY(host, 0), -120);
    host.scroll({100, 100}, 0, 5000);
    host.update();
    EXPECT_DOUBLE_EQ(rowY(host, 0), -600);
    host.scroll({100, 100}, 0, -5000);
    host.update();
    EXPECT_DOUBLE_EQ(rowY(host, 0), 0);
}

TEST_F(ScrollViewTest, aScrollViewThatCannotBeSeenOrIsDisabledTakesNoWheel) {
    struct Case {
        const char* name;
        View (*make)(View);
        double scrolled;
    };
    const Case cases[] = {
        {"plain", [](View v) { return v; }, 120},
        {"disabled", [](View v) { return v.disabled(true); }, 0},
        {"disabled around it", [](View v) { return vstack({v}).disabled(true); }, 0},
        {"opacity 0", [](View v) { return v.opacity(0); }, 0},
    };
    for (const Case& c : cases) {
        ViewHost host(c.make(scrollView(rows())), configuration, clock);
        host.scroll({100, 100}, 0, 120);
        host.update();
        EXPECT_DOUBLE_EQ(rowY(host, 0), -c.scrolled) << c.name;
    }
}

TEST_F(ScrollViewTest, aScrollViewWhoseContentFitsLeavesDragsAndWheelsToTheOneAroundIt) {
    // A page: a short list in a scroll view of its own (two rows, all shown), then twenty rows.
    const View shortList =
        ScrollView(vstack(Alignment::center, 0,
                          {color(Color::white()).frame(std::nullopt, 50).testIdentifier("short 0"),
                           color(Color::white()).frame(std::nullopt, 50)}));
    ViewHost host(ScrollView(vstack(Alignment::center, 0, {shortList, rows()})), configuration,
                  clock);
    const auto shortY = [&host] { return host.presentedTree().findIdentifier("short 0")->frame.y; };
    EXPECT_DOUBLE_EQ(shortY(), 0);
    host.scroll({100, 25}, 0, 40);
    host.update();
    EXPECT_DOUBLE_EQ(shortY(), -40);
    // The short list is still under the finger: the page moves with it.
    drag(host, {100, 90}, {100, 30});
    EXPECT_DOUBLE_EQ(shortY(), -100);
    EXPECT_DOUBLE_EQ(rowY(host, 0), 0);
}

TEST_F(ScrollViewTest, aTapReachesTheRowDrawnThereAndNothingScrolledOutOfView) {
    // A 200-point scroll view with a button below it.
    ViewHost host(vstack(Alignment::center, 0,
                         {scrollView(rows()).frame(std::nullopt, 200),
                          button([this] { log.push_back(-1); }, color(Color::white()))}),
                  configuration, clock);
    host.scroll({100, 100}, 0, 100);
    host.update();
    host.press({100, 120});
    host.release({100, 120});
    // Row 4 lies under 120 + 100; row 5 would be drawn at 250, below the view, where the button is.
    host.press({100, 250});
    host.release({100, 250});
    EXPECT_EQ(log, (std::vector<int>{4, -1}));
}

TEST_F(ScrollViewTest, aSwipePastHalfAPageTurnsItAndAShortOneSpringsBack) {
    auto selection = std::make_shared<int>(0);
    const Binding<int> bound([selection] { return *selection; },
                             [selection](int page) { *selection = page; });
    std::vector<View> pages;
    for (int i = 0; i < 3; ++i) {
        pages.push_back(color(Color::blue()).testIdentifier("page " + std::to_string(i)));
    }
    ViewHost host(PagedView(bound, pages), configuration, clock);
    auto pageX = [&host](int page) {
        return host.presentedTree().findIdentifier("page " + std::to_string(page))->frame.x;
    };
    EXPECT_DOUBLE_EQ(pageX(1), 200);

    struct Swipe {
        double from;
        double to;
        int page;
    };
    // Left by more than half a page, by less, twice more to the end, and past the last page.
    for (const Swipe& swipe : {Swipe{180, 40, 1}, Swipe{180, 120, 1}, Swipe{180, 20, 2},
                               Swipe{180, 20, 2}, Swipe{20, 180, 1}}) {
        drag(host, {swipe.from, 200}, {swipe.to, 200});
        EXPECT_EQ(*selection, swipe.page) << swipe.from << " to " << swipe.to;
        host.setRoot(PagedView(bound, pages));
        host.update();
        EXPECT_DOUBLE_EQ(pageX(swipe.page), 0);
    }

    // The caller's selection moves the pages, as it is bound.
    *selection = 0;
    host.setRoot(PagedView(bound, pages));
    EXPECT_DOUBLE_EQ(pageX(0), 0);
}

}  // namespace
}  // namespace platform::ui
