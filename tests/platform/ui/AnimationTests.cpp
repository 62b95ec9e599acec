// Motion: timing curves and springs, animated changes sampled at the frame clock's time,
// transitions, and bodies that do not run per frame.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Component.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"

namespace platform::ui {
namespace {

TEST(Animation, curvesGoFromStartToEndAsTheirShapeSays) {
    struct Case {
        const char* name;
        Animation animation;
        double at;
        double progress;
    };
    const Case cases[] = {
        {"linear half way", Animation::linear(0.4), 0.2, 0.5},
        {"ease-in half way", Animation::easeIn(0.4), 0.2, 0.31536},
        {"ease-out half way", Animation::easeOut(0.4), 0.2, 0.68464},
        {"ease-in-out half way", Animation::easeInOut(0.4), 0.2, 0.5},
        {"ease-in-out a quarter", Animation::easeInOut(0.4), 0.1, 0.12916},
        {"before the start", Animation::easeIn(0.4), -1, 0},
        {"after the end", Animation::easeIn(0.4), 9, 1},
        // A critically damped spring never passes its end; a lively one does.
        {"damped spring", Animation::spring(0.5, 1, 0), 0.25, 0.82103},
        {"lively spring", Animation::spring(0.5, 0.5, 0), 0.25, 1.14070},
        {"repeating, reversed on the way back", Animation::linear(2).repeatForever(true), 3, 0.5},
        {"repeating, reversed at the turn", Animation::linear(2).repeatForever(true), 2.5, 0.75},
        {"repeating from the start each time", Animation::linear(2).repeatForever(false), 2.5,
         0.25},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.animation.progress(c.at), c.progress, 1e-4) << c.name;
    }
    EXPECT_TRUE(Animation::easeIn(0.4).isFinished(0.4));
    EXPECT_FALSE(Animation::linear(2).repeatForever().isFinished(1000));
    EXPECT_GT(Animation::spring(0.5, 1, 0).duration(), 0.5);
}

TEST(Animation, aSpringLastsUntilItStaysWithinAThousandthOfItsEnd) {
    // Sampled at 240 Hz; a spring without damping swings for the whole minute that is looked at.
    struct Case {
        const char* name;
        Animation spring;
        double duration;
    };
    const Case cases[] = {
        {"critically damped", Animation::spring(0.5, 1, 0), 0.7375},
        {"damped more than critically", Animation::spring(0.4, 2, 0), 0.591666666666666},
        {"the platform's own", Animation::spring(), 0.758333333333332},
        {"lively", Animation::spring(0.5, 0.5, 0), 1.0125},
        {"barely damped", Animation::spring(1, 0.1, 0), 10.670833333333},
        {"undamped", Animation::spring(0.5, 0, 0), 60},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.spring.duration(), c.duration, 1e-9) << c.name;
    }
}

// A square that sits at the top or, when `down` holds, 200 points lower; and a counter of its
// evaluations.
struct Mover : Component {
    std::shared_ptr<std::optional<State<bool>>> handle =
        std::make_shared<std::optional<State<bool>>>();
    std::shared_ptr<int> evaluations = std::make_shared<int>(0);
    // The animation modifier around the square, when there is one; it may carry none.
    std::optional<std::optional<Animation>> own;

    View body(BodyContext& context) const override {
        ++*evaluations;
        const State<bool> down = context.state("down", false);
        *handle = down;
        View square = color(Color::blue())
                          .frame(50, 50)
                          .testIdentifier("square")
                          .offset(0, down.get() ? 200 : 0);
        if (own) {
            square = square.animation(*own, down.get());
        }
        return vstack({square, spacer()});
    }
};

class AnimationHostTest : public testing::Test {
  protected:
    double squareY(ViewHost& host) {
        return host.presentedTree().findIdentifier("square")->contentFrame.y;
    }
    ManualFrameClock clock;
};

TEST_F(AnimationHostTest, anAnimatedChangeIsDrawnAlongItsCurveWithoutRunningTheBody) {
    Mover mover;
    ViewHost host(mover, {}, clock);
    const double top = squareY(host);
    withAnimation(Animation::easeInOut(0.4), [&] { (*mover.handle)->set(true); });
    host.update();
    const int evaluations = *mover.evaluations;
    EXPECT_DOUBLE_EQ(squareY(host), top);
    EXPECT_TRUE(host.isAnimating());
    clock.advance(0.2);
    EXPECT_NEAR(squareY(host), top + 100, 1e-6);
    clock.advance(0.2);
    EXPECT_DOUBLE_EQ(squareY(host), top + 200);
    EXPECT_FALSE(host.isAnimating());
    EXPECT_EQ(*mover.evaluations, evaluations);
}

TEST_F(AnimationHostTest, aChangeWithoutAnAnimationJumps) {
    Mover mover;
    ViewHost host(mover, {}, clock);
    const double top = squareY(host);
    (*mover.handle)->set(true);
    host.update();
    EXPECT_DOUBLE_EQ(squareY(host), top + 200);
    EXPECT_FALSE(host.isAnimating());
}

TEST_F(AnimationHostTest, anAnimationModifierWinsOverTheChangesOwnWhenItsValueChanged) {
    Mover mover;
    mover.own = Animation::linear(1);
    ViewHost host(mover, {}, clock);
    const double top = squareY(host);
    withAnimation(Animation::easeInOut(0.4), [&] { (*mover.handle)->set(true); });
    host.update();
    clock.advance(0.25);
    EXPECT_NEAR(squareY(host), top + 50, 1e-6);

    // None as the modifier's animation: the change jumps, whatever the change asked for.
    Mover still;
    still.own = std::optional<Animation>();
    ViewHost other(still, {}, clock);
    const double start = other.presentedTree().findIdentifier("square")->contentFrame.y;
    withAnimation(Animation::easeInOut(0.4), [&] { (*still.handle)->set(true); });
    other.update();
    EXPECT_DOUBLE_EQ(other.presentedTree().findIdentifier("square")->contentFrame.y, start + 200);
}

TEST_F(AnimationHostTest, aViewComesInFromAnEdgeAndLeavesTowardsItTakingNoInputOnTheWay) {
    struct Drawer : Component {
        std::shared_ptr<std::optional<State<bool>>> handle =
            std::make_shared<std::optional<State<bool>>>();
        std::shared_ptr<int> taps = std::make_shared<int>(0);
        View body(BodyContext& context) const override {
            const State<bool> open = context.state("open", false);
            *handle = open;
            auto taps = this->taps;
            return vstack({spacer(), open.get() ? color(Color::blue())
                                                      .frame(std::nullopt, 100)
                                                      .onTapGesture([taps] { ++*taps; })
                                                      .testIdentifier("drawer")
                                                      .transition(Transition::move(Edge::bottom))
                                                : empty()});
        }
    };
    Drawer drawer;
    ViewHost::Configuration configuration;
    configuration.safeAreaInsets = {};
    configuration.size = {390, 800};
    ViewHost host(drawer, configuration, clock);
    host.update();
    withAnimation(Animation::linear(1), [&] { (*drawer.handle)->set(true); });
    host.update();
    // At its place from 700 to 800: it starts just below the screen's bottom edge.
    EXPECT_DOUBLE_EQ(host.presentedTree().findIdentifier("drawer")->contentFrame.y, 800);
    clock.advance(0.5);
    EXPECT_DOUBLE_EQ(host.presentedTree().findIdentifier("drawer")->contentFrame.y, 750);
    clock.advance(0.5);
    EXPECT_DOUBLE_EQ(host.presentedTree().findIdentifier("drawer")->contentFrame.y, 700);

    withAnimation(Animation::linear(1), [&] { (*drawer.handle)->set(false); });
    host.update();
    clock.advance(0.5);
    const LaidOutView* leaving = host.presentedTree().findIdentifier("drawer");
    ASSERT_NE(leaving, nullptr) << "a leaving view is drawn until its transition ends";
    EXPECT_DOUBLE_EQ(leaving->contentFrame.y, 750);
    host.press({195, 775});
    host.release({195, 775});
    EXPECT_EQ(*drawer.taps, 0);
    clock.advance(0.5);
    EXPECT_EQ(host.presentedTree().findIdentifier("drawer"), nullptr);
}

TEST_F(AnimationHostTest, aRepeatingRotationSwingsForeverAndKeepsSwingingThroughOtherChanges) {
    struct Rocker : Component {
        std::shared_ptr<std::optional<State<int>>> other =
            std::make_shared<std::optional<State<int>>>();
        View body(BodyContext& context) const override {
            const State<bool> rocking = context.state("rocking", false);
            const State<int> counter = context.state("counter", 0);
            *other = counter;
            return vstack({text(std::to_string(counter.get())),
                           color(Color::blue())
                               .frame(40, 40)
                               .testIdentifier("icon")
                               .rotationEffect(rocking.get() ? 10 : 0)
                               .onAppear([rocking] {
                                   withAnimation(Animation::easeInOut(2).repeatForever(true),
                                                 [&] { rocking.set(true); });
                               })});
        }
    };
    auto degrees = [](ViewHost& host) {
        const LaidOutView* icon = host.presentedTree().findIdentifier("icon");
        return icon->layersOf(Modifier::Kind::rotationEffect)
            .front()
            ->modifier.get<Modifier::RotationEffect>()
            ->degrees;
    };
    Rocker rocker;
    ViewHost host(rocker, {}, clock);
    host.update();
    EXPECT_DOUBLE_EQ(degrees(host), 0);
    clock.advance(1);
    EXPECT_NEAR(degrees(host), 5, 1e-6);
    clock.advance(1);
    EXPECT_NEAR(degrees(host), 10, 1e-6);
    (*rocker.other)->set(1);
    host.update();
    clock.advance(1);
    EXPECT_NEAR(degrees(host), 5, 1e-6);
    clock.advance(1);
    EXPECT_NEAR(degrees(host), 0, 1e-6);
    EXPECT_TRUE(host.isAnimating());
}

}  // namespace
}  // namespace platform::ui
