// The title bar, hosted as a screen's header.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "NuvKit/NuvTitleView.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"

namespace NuvKit {
namespace {

namespace ui = platform::ui;

// Fixture for title bar tests. Each test hosts one or more bars and taps them through the same
// clock and dismiss counter.
class NuvTitleViewTest : public testing::Test {
  protected:
    // The main bundle name is set before every test. TearDown sets a different one so the name
    // does not carry over into other suites.
    void SetUp() override { platform::Bundle::setMainName("NuvKitGallery"); }
    void TearDown() override { platform::Bundle::setMainName("TallyraWidget"); }

    // The bar at the top of a 390-point screen whose dismiss action counts.
    std::unique_ptr<ui::ViewHost> host(const NuvTitleView& bar) {
        // The spacer under the bar pushes it to the top of the screen. The default configuration
        // gives the 390-point width that the frame checks below measure against.
        auto made = std::make_unique<ui::ViewHost>(ui::vstack({bar, ui::spacer()}),
                                                   ui::ViewHost::Configuration{}, clock);
        // The environment's dismiss action is replaced with one that counts into `dismissed`, so a
        // tap on the close button shows up as a number. It captures the fixture, so a host must
        // not outlive it.
        made->setEnvironment([this](ui::EnvironmentValues& environment) {
            environment.dismiss = ui::DismissAction([this] { ++dismissed; });
        });
        return made;
    }
    // Returns the first laid-out view of `kind` in the presented tree, or nullptr when there is
    // none. Callers assert on nullptr before using the result.
    const ui::LaidOutView* find(ui::ViewHost& host, ui::ViewKind kind) {
        const auto found = host.presentedTree().findAll(
            [kind](const ui::LaidOutView& view) { return view.kind == kind; });
        return found.empty() ? nullptr : found.front();
    }
    // A tap is a press and a release at the same point. The update that follows lets the host act
    // on the release before the test checks its effects.
    void tap(ui::ViewHost& host, ui::Point point) {
        host.press(point);
        host.release(point);
        host.update();
    }

    ui::ManualFrameClock clock;
    // Every host made in one test shares this counter, so the count proves which of them
    // dismissed.
    int dismissed = 0;
};

// Only the third constructor argument differs between the two bars; it decides whether the close
// button is there.
TEST_F(NuvTitleViewTest, aHiddenCloseButtonKeepsTheTitleInPlaceAndTakesNoTap) {
    auto shown = host(NuvTitleView("Settings", true, true, [] { return ui::empty(); }));
    auto hidden = host(NuvTitleView("Settings", true, false, [] { return ui::empty(); }));
    const ui::Rect titleShown = shown->presentedTree().findText("Settings")->contentFrame;
    const ui::Rect titleHidden = hidden->presentedTree().findText("Settings")->contentFrame;
    // Equal frames mean the hidden button still holds its place in the row.
    EXPECT_EQ(titleShown, titleHidden);
    // The title starts after the 25-point side padding; the row sits 8 + 16 points below the
    // safe area's top.
    EXPECT_DOUBLE_EQ(titleShown.x, 25);

    // The close button is the first image in the tree.
    const ui::LaidOutView* button = find(*shown, ui::ViewKind::image);
    ASSERT_NE(button, nullptr);
    // The button's right edge mirrors the title's 25-point left padding: 390 - 25 = 365.
    EXPECT_DOUBLE_EQ(button->contentFrame.maxX(), 390 - 25);
    // The centre is measured on the shown bar but also tapped on the hidden one. This works
    // because the layouts match, as the frame check above proved.
    const ui::Point centre{button->contentFrame.midX(), button->contentFrame.midY()};
    // The hidden bar is tapped first, so a count still at 0 proves it took no tap; the tap on the
    // shown bar then raises it to 1.
    tap(*hidden, centre);
    EXPECT_EQ(dismissed, 0);
    tap(*shown, centre);
    EXPECT_EQ(dismissed, 1);
}

// The second constructor argument turns the divider on and off.
TEST_F(NuvTitleViewTest, theDividerSpansTheWholeWidthUnderTheRow) {
    auto withDivider = host(NuvTitleView("Title", true, true, [] { return ui::empty(); }));
    const ui::LaidOutView* line = find(*withDivider, ui::ViewKind::divider);
    ASSERT_NE(line, nullptr);
    // `frame`, not `contentFrame`, is checked here: the divider runs edge to edge, past the
    // 25-point padding.
    EXPECT_DOUBLE_EQ(line->frame.x, 0);
    EXPECT_DOUBLE_EQ(line->frame.width, 390);
    // Strictly below the title's bottom edge, so the line sits under the row and not through it.
    EXPECT_GT(line->frame.y, withDivider->presentedTree().findText("Title")->contentFrame.maxY());

    auto without = host(NuvTitleView("Title", false, true, [] { return ui::empty(); }));
    EXPECT_EQ(find(*without, ui::ViewKind::divider), nullptr);
}

TEST_F(NuvTitleViewTest, anEmptyLeadingViewIsBuiltOnceAndAnyOtherAtEveryEvaluation) {
    struct Case {
        const char* name;
        ui::View (*make)();
        bool hasLeftView;
        int callsAfterThreeEvaluations;
    };
    // Each builder call at construction counts toward the total. The plain empty view is built
    // once and never again, so it totals 1. The others are built once at construction and once for
    // each of three evaluations: 1 + 3 = 4.
    const Case cases[] = {
        {"empty", [] { return ui::empty(); }, false, 1},
        {"a text", [] { return ui::text("<"); }, true, 4},
        // An empty view with a modifier is a view like any other.
        {"padded empty", [] { return ui::empty().padding(); }, true, 4},
    };
    for (const Case& c : cases) {
        // The counter is shared, so it survives the closure being copied into the bar and into the
        // host.
        auto calls = std::make_shared<int>(0);
        const NuvTitleView bar("Title", false, true, [calls, make = c.make] {
            ++*calls;
            return make();
        });
        // Only the plain empty view reports no leading view.
        EXPECT_EQ(bar.hasLeftView(), c.hasLeftView) << c.name;
        // The host's construction and first update are the first evaluation.
        ui::ViewHost host(bar, {}, clock);
        host.update();
        for (int again = 0; again < 2; ++again) {
            // Setting the same bar as root again makes the host evaluate it anew. Two rounds bring
            // the total to three evaluations.
            host.setRoot(bar);
            host.update();
        }
        EXPECT_EQ(*calls, c.callsAfterThreeEvaluations) << c.name;
    }
}

TEST_F(NuvTitleViewTest, withALeadingViewTheTitleSitsBetweenItAndTheButton) {
    auto bar = host(NuvTitleView("Title", false, true, [] { return ui::text("Back"); }));
    const ui::Rect back = bar->presentedTree().findText("Back")->contentFrame;
    const ui::Rect title = bar->presentedTree().findText("Title")->contentFrame;
    const ui::Rect button = find(*bar, ui::ViewKind::image)->contentFrame;
    // The leading view takes the 25-point side padding that the title has when there is no leading
    // view.
    EXPECT_DOUBLE_EQ(back.x, 25);
    // The two spacers share the free width.
    EXPECT_NEAR(title.x - back.maxX(), button.x - title.maxX(), 0.01);
}

TEST_F(NuvTitleViewTest, aLongTitleShrinksToAThirdThenTruncatesOnOneLine) {
    auto bar = host(NuvTitleView(std::string(200, 'W'), false, true, [] { return ui::empty(); }));
    const ui::LaidOutView* title = bar->presentedTree().findText(std::string(200, 'W'));
    ASSERT_NE(title, nullptr);
    // 200 wide letters cannot fit 390 points. The title still stays on one line.
    EXPECT_EQ(title->text->lineCount, 1);
    // The font shrinks to 0.3 of 22 points, which is 6.6, before it gives up.
    EXPECT_NEAR(title->text->fontSize, 22 * 0.3, 0.01);
    // Even at the smallest size the text does not fit, so it is cut off.
    EXPECT_TRUE(title->text->truncated);
}

}  // namespace
}  // namespace NuvKit
