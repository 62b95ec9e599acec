// Tapping a text: found within the host's own bounds, on its front layer only.
#include "platform/ui/TapText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/Views.h"

namespace platform::ui {
namespace {

class TapTextTest : public testing::Test {
  protected:
    // A screen of `size` without safe areas.
    static ViewHost::Configuration screen(Size size) {
        return {.size = size, .safeAreaInsets = {}};
    }
    View labelled(const char* label) {
        return button([this, label] { log.push_back(label); }, text(label));
    }

    ManualFrameClock clock;
    std::vector<std::string> log;
};

TEST_F(TapTextTest, aTextIsFoundWhereTheHostsBoundsReachAndNotPastThem) {
    // Wider than a phone: the text lies right of 390 points, yet on screen.
    ViewHost wide(hstack({spacer(), labelled("Far right")}), screen({600, 100}), clock);
    const auto far = centreOfVisibleText(wide, "Far right");
    ASSERT_TRUE(far);
    EXPECT_GT(far->x, 500);
    EXPECT_TRUE(tapText(wide, "Far right"));
    EXPECT_EQ(log, std::vector<std::string>{"Far right"});

    // Shorter than a phone: the text is laid out below the bottom edge, where no one can see it.
    log.clear();
    ViewHost shortHost(
        vstack(Alignment::center, 0, {color(Color::white()).frame(300, 300), labelled("Below")}),
        screen({300, 200}), clock);
    EXPECT_FALSE(centreOfVisibleText(shortHost, "Below"));
    EXPECT_FALSE(tapText(shortHost, "Below"));
    EXPECT_FALSE(shortHost.isTouching());
    EXPECT_TRUE(log.empty());
}

TEST_F(TapTextTest, onlyTheFrontLayersTextsAreTapped) {
    ViewHost host(vstack({labelled("Under"), spacer()}), screen({390, 844}), clock);
    host.present(labelled("On top"), ViewHost::PresentationStyle::fullScreenCover, "cover", {});
    host.update();
    clock.advance(1);
    EXPECT_FALSE(tapText(host, "Under"));
    EXPECT_TRUE(tapText(host, "On top"));
    EXPECT_EQ(log, std::vector<std::string>{"On top"});
}

}  // namespace
}  // namespace platform::ui
