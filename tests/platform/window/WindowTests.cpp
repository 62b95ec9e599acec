#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <ostream>
#include <sstream>
#include <thread>

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Published.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Component.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Views.h"
#include "tests/platform/dispatch/MainQueueFixture.h"
#include "tests/support/Eventually.h"
#include "tests/support/XvfbServer.h"
#include "tests/support/x11/XScreen.h"

namespace platform::ui {

using testsupport::eventually;
using testsupport::XScreen;
using testsupport::XvfbServer;
namespace {

using namespace std::chrono_literals;
using Rgb = XScreen::Rgb;

constexpr const char* kTitle = "Tallyra window test";

ColorValue rgb(int red, int green, int blue, double alpha = 1) {
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
}

// A band on top; in the middle a button whose colour changes with each press, a half-transparent
// square and a clear one; below, a band whose colour follows `shade` and that counts its taps:
// 200 x 150 points.
struct TestScreen : Component {
    TestScreen(Published<int>& shade, std::atomic<int>& presses, std::atomic<int>& bandTaps)
        : shade(&shade), presses(&presses), bandTaps(&bandTaps) {}

    Published<int>* shade;
    std::atomic<int>* presses;
    std::atomic<int>* bandTaps;

    View body(BodyContext& context) const override {
        const State<int> pressed = context.state("pressed", 0);
        const int shadeNow = context.observe(*shade);
        std::atomic<int>* counter = presses;
        std::atomic<int>* taps = bandTaps;
        const ColorValue buttonColour =
            pressed.get() % 2 == 0 ? rgb(32, 96, 192) : rgb(240, 192, 16);
        return vstack(Alignment::leading, 0,
                      {
                          color(Color(rgb(208, 48, 32))).frame(200, 50),
                          hstack(Alignment::top, 0,
                                 {
                                     button(
                                         [pressed, counter] {
                                             pressed.set(pressed.get() + 1);
                                             ++*counter;
                                         },
                                         color(Color(buttonColour)).frame(100, 50)),
                                     color(Color(rgb(0, 0, 255, 0.5))).frame(50, 50),
                                 })
                              .frame(200, 50, Alignment::leading),
                          color(Color(shadeNow == 0 ? rgb(48, 160, 64) : rgb(128, 64, 160)))
                              .frame(200, 50)
                              .onTapGesture([taps] { ++*taps; }),
                      });
    }
};

// What the screen should show at a point of the view, in points.
struct Expected {
    double x;
    double y;
    Rgb colour;
};

const Expected kTopBand{100, 25, {208, 48, 32}};
const Expected kButton{50, 75, {32, 96, 192}};
const Expected kPressedButton{50, 75, {240, 192, 16}};
// Half of blue over the system's white.
const Expected kHalfBlue{125, 75, {128, 128, 255}};
const Expected kClear{175, 75, {255, 255, 255}};
const Expected kFirstShade{100, 125, {48, 160, 64}};
const Expected kSecondShade{100, 125, {128, 64, 160}};

// The points where the shot differs from the table by more than rounding, and what it shows there.
std::string differences(const XScreen::Shot& shot, double scale,
                        const std::vector<Expected>& table) {
    std::ostringstream out;
    for (const Expected& expected : table) {
        const int x = static_cast<int>(expected.x * scale);
        const int y = static_cast<int>(expected.y * scale);
        if (x >= shot.width || y >= shot.height) {
            out << "(" << expected.x << ", " << expected.y << ") is outside the shot; ";
            continue;
        }
        const Rgb seen = shot.at(x, y);
        if (std::abs(seen.red - expected.colour.red) > 1 ||
            std::abs(seen.green - expected.colour.green) > 1 ||
            std::abs(seen.blue - expected.colour.blue) > 1) {
            out << "(" << expected.x << ", " << expected.y << ") shows " << seen.red << " "
                << seen.green << " " << seen.blue << ", not " << expected.colour.red << " "
                << expected.colour.green << " " << expected.colour.blue << "; ";
        }
    }
    return out.str();
}

// How long the tests wait for what the window should do at most: a safety net only.
constexpr std::chrono::seconds kLimit{20};

// How many frames the window has shown and how often it woke.
struct Counts {
    std::uint64_t frames = 0;
    std::uint64_t wakes = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Counts& counts) {
        return out << counts.frames << " frames, " << counts.wakes << " wakes";
    }
};

Counts countsOf(const Window& window) {
    return {window.frames(), window.wakes()};
}

// The counts after a while in which the test does nothing.
Counts countsAfterAQuietWhile(const Window& window, std::chrono::milliseconds quiet) {
    std::this_thread::sleep_for(quiet);
    return countsOf(window);
}

class WindowTest : public MainQueueFixture {
  protected:
    static void SetUpTestSuite() {
        auto server = XvfbServer::start(1024, 768);
        if (!server) {
            startError_ = server.error();
            return;
        }
        auto screen = XScreen::connect(server.value()->display());
        if (!screen) {
            startError_ = screen.error();
            return;
        }
        server_ = std::move(server).value();
        // The server ends with the last client: this connection lasts as long as the tests.
        screen_ = std::move(screen).value();
        // The window goes to the test's own server and nowhere else.
        ::setenv("DISPLAY", server_->display().c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    static void TearDownTestSuite() {
        screen_.reset();
        server_.reset();
    }

    void SetUp() override {
        MainQueueFixture::SetUp();
        ASSERT_TRUE(screen_) << startError_;
        host_ = std::make_unique<ViewHost>(TestScreen(shade_, presses_, bandTaps_),
                                           ViewHost::Configuration{{200, 150}, {0, 0, 0, 0}, 2},
                                           clock_);
    }

    void TearDown() override {
        host_.reset();
        MainQueueFixture::TearDown();
    }

    std::unique_ptr<Window> open(std::optional<double> scale = std::nullopt) {
        auto window = Window::open(*host_, {kTitle, scale});
        if (!window) {
            ADD_FAILURE() << window.error().message;
            return nullptr;
        }
        return std::move(window).value();
    }

    // Runs the window on this thread while `steps` run on another, then ends the run if the steps
    // did not, and runs what is left on the queue while the window is still there.
    Window::Ending runWhile(Window& window, const std::function<void()>& steps) {
        runEnded_ = false;
        std::thread driver([&] {
            steps();
            MainQueue::async([&window] { window.close(); });
        });
        const Window::Ending ending = window.run();
        runEnded_ = true;
        driver.join();
        EXPECT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);
        return ending;
    }

    // Runs the window as `runWhile` does; `steps` run once the window is shown, with its place on
    // the screen.
    Window::Ending runShown(Window& window,
                            const std::function<void(const XScreen::Place&)>& steps) {
        return runWhile(window, [&] {
            std::optional<XScreen::Place> place;
            eventually([&] { return (place = screen_->find(kTitle)).has_value(); }, kLimit);
            ASSERT_TRUE(place) << "no window was shown";
            steps(*place);
        });
    }

    // Waits until the screen shows the table; what differs in the last shot when it did not.
    std::string showsEventually(const XScreen::Place& place, double scale,
                                const std::vector<Expected>& table) {
        std::string differing;
        eventually(
            [&] {
                differing = differences(screen_->shoot(place), scale, table);
                return differing.empty();
            },
            kLimit);
        return differing;
    }

    // Clicks at a point of the view, in points.
    void click(const XScreen::Place& place, double scale, double x, double y) {
        screen_->click(place.x + static_cast<int>(x * scale),
                       place.y + static_cast<int>(y * scale));
    }

    static inline std::unique_ptr<XvfbServer> server_;
    static inline std::string startError_;
    static inline std::unique_ptr<XScreen> screen_;
    ManualFrameClock clock_;
    Published<int> shade_{0};
    std::atomic<int> presses_{0};
    std::atomic<int> bandTaps_{0};
    std::unique_ptr<ViewHost> host_;
    std::atomic<bool> runEnded_{false};
};

// Window pixels per point: the host's own (2), or smaller.
class WindowScaleTest : public WindowTest,
                        public testing::WithParamInterface<std::optional<double>> {
  protected:
    double scale() const { return GetParam().value_or(2); }
};

TEST_P(WindowScaleTest, theServerShowsTheHostsPixelsAtTheWindowsScale) {
    auto window = open(GetParam());
    ASSERT_TRUE(window);
    runShown(*window, [&](const XScreen::Place& place) {
        EXPECT_EQ(place.width, GetParam() ? 200 : 400);
        EXPECT_EQ(place.height, GetParam() ? 150 : 300);
        EXPECT_EQ(
            showsEventually(place, scale(), {kTopBand, kButton, kHalfBlue, kClear, kFirstShade}),
            "");
    });
}

TEST_P(WindowScaleTest, aClickThroughTheServerPressesTheButtonOnce) {
    auto window = open(GetParam());
    ASSERT_TRUE(window);
    runShown(*window, [&](const XScreen::Place& place) {
        ASSERT_EQ(showsEventually(place, scale(), {kButton}), "");
        // The first click of all counts too, although it brings the window forward.
        click(place, scale(), 50, 75);
        EXPECT_TRUE(eventually([&] { return presses_ == 1; }, kLimit));
        EXPECT_EQ(showsEventually(place, scale(), {kPressedButton, kTopBand, kHalfBlue}), "");
        // Beside the button nothing is pressed. The band's tap comes after it: once the band has
        // counted it, the window has handled the click beside the button.
        click(place, scale(), 125, 75);
        click(place, scale(), 100, 125);
        EXPECT_TRUE(eventually([&] { return bandTaps_ == 1; }, kLimit));
        EXPECT_EQ(presses_, 1);
    });
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowScaleTest, testing::Values(std::nullopt, 1.0),
                         [](const auto& info) {
                             return info.param ? std::string("smallerThanTheHosts")
                                               : std::string("theHosts");
                         });

TEST_F(WindowTest, aWheelTurnedThroughTheServerScrollsTheViewUnderThePointer) {
    // Two bands of 150 points in a scroll view of 150: the second shows only when scrolled.
    host_->setRoot(scrollView(vstack(Alignment::leading, 0,
                                     {
                                         color(Color(rgb(208, 48, 32))).frame(200, 150),
                                         color(Color(rgb(48, 160, 64))).frame(200, 150),
                                     })));
    auto window = open();
    ASSERT_TRUE(window);
    runShown(*window, [&](const XScreen::Place& place) {
        ASSERT_EQ(showsEventually(place, 2, {{100, 140, {208, 48, 32}}}), "");
        // Two notches towards the user: 80 points down the content.
        screen_->wheelDown(place.x + 200, place.y + 150, 2);
        EXPECT_EQ(showsEventually(place, 2, {{100, 65, {208, 48, 32}}, {100, 75, {48, 160, 64}}}),
                  "");
    });
}

TEST_F(WindowTest, sleepsWhileNothingChangesAndDrawsOnceForAChangePostedFromAnotherThread) {
    auto window = open();
    ASSERT_TRUE(window);
    runShown(*window, [&](const XScreen::Place& place) {
        // The window has taken in all that the server sent it up to the click once the click has
        // pressed the button and shown it.
        click(place, 2, 50, 75);
        ASSERT_EQ(showsEventually(place, 2, {kPressedButton}), "");

        const Counts idle = countsOf(*window);
        EXPECT_EQ(countsAfterAQuietWhile(*window, 1s), idle) << "drew or woke for nothing";

        MainQueue::async([&] { shade_.set(1); });
        EXPECT_TRUE(eventually([&] { return window->frames() == idle.frames + 1; }, kLimit));
        EXPECT_EQ(showsEventually(place, 2, {kSecondShade, kPressedButton}), "");
        EXPECT_EQ(countsAfterAQuietWhile(*window, 500ms),
                  (Counts{idle.frames + 1, idle.wakes + 1}));
    });
}

TEST_F(WindowTest, aTimerWakesTheSleepingWindowWhenItIsDue) {
    auto window = open();
    ASSERT_TRUE(window);
    runShown(*window, [&](const XScreen::Place& place) {
        ASSERT_EQ(showsEventually(place, 2, {kFirstShade}), "");
        Timer timer = Timer::after(200ms, [&] { shade_.set(1); });
        EXPECT_EQ(showsEventually(place, 2, {kSecondShade}), "");
    });
}

TEST_F(WindowTest, whileAnimatingItDrawsFrameAfterFrameThenOnceAtRestAndSleeps) {
    auto window = open();
    ASSERT_TRUE(window);
    window->isAnimating = [&window] { return window->frames() < 10; };
    runWhile(*window, [&] {
        EXPECT_TRUE(eventually([&] { return window->frames() >= 11; }, kLimit));
        const std::uint64_t wakes = window->wakes();
        EXPECT_EQ(countsAfterAQuietWhile(*window, 500ms), (Counts{11, wakes}));
    });
}

TEST_F(WindowTest, followsTheHostsAnimationFrameAfterFrameAndSleepsOnceItHasEnded) {
    auto window = open();
    ASSERT_TRUE(window);
    runShown(*window, [&](const XScreen::Place& place) {
        ASSERT_EQ(showsEventually(place, 2, {kFirstShade}), "");
        const std::uint64_t before = window->frames();
        MainQueue::async([&] { withAnimation(Animation::linear(1), [&] { shade_.set(1); }); });
        // The test's clock stands still: the animation goes on, and so do the frames.
        EXPECT_TRUE(eventually([&] { return window->frames() >= before + 30; }, kLimit));
        EXPECT_EQ(differences(screen_->shoot(place), 2, {kFirstShade}), "");

        MainQueue::async([&] { clock_.advance(2); });
        EXPECT_EQ(showsEventually(place, 2, {kSecondShade}), "");
        const Counts atRest = countsOf(*window);
        EXPECT_EQ(countsAfterAQuietWhile(*window, 500ms), atRest);
    });
}

enum class CloseBy { escape, closeButton };

class WindowCloseTest : public WindowTest, public testing::WithParamInterface<CloseBy> {};

TEST_P(WindowCloseTest, endsTheRunAndHidesTheWindow) {
    auto window = open();
    ASSERT_TRUE(window);
    const Window::Ending ending = runShown(*window, [&](const XScreen::Place& place) {
        ASSERT_EQ(showsEventually(place, 2, {kTopBand}), "");
        if (GetParam() == CloseBy::escape) {
            screen_->pressEscape(place.x + 10, place.y + 10);
        } else {
            screen_->requestClose(place.window);
        }
        EXPECT_TRUE(eventually([&] { return runEnded_.load(); }, kLimit)) << "the run did not end";
    });
    EXPECT_EQ(ending, Window::Ending::closed);
    EXPECT_FALSE(screen_->find(kTitle).has_value()) << "the window is still shown";
    // Closed for good.
    EXPECT_EQ(window->run(), Window::Ending::closed);
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowCloseTest,
                         testing::Values(CloseBy::escape, CloseBy::closeButton),
                         [](const auto& info) {
                             return info.param == CloseBy::escape ? std::string("escape")
                                                                  : std::string("closeButton");
                         });

// SDL wakes its waiting loop with an event sent to the window over a connection of its own, which
// the server may read after the window has gone. Such an event must not end the process.
TEST_F(WindowTest, anEventThatReachesTheWindowAfterItHasGoneEndsNothing) {
    auto window = open();
    ASSERT_TRUE(window);
    std::optional<XScreen::Place> shown;
    runShown(*window, [&](const XScreen::Place& place) { shown = place; });
    ASSERT_TRUE(shown);
    window.reset();

    // The test's own connection sends it, as SDL's second one does; Xlib's default handler would
    // end this process on the server's answer.
    screen_->requestClose(shown->window);
    EXPECT_FALSE(screen_->find(kTitle).has_value());
}

TEST_F(WindowTest, aStoppedMainQueueEndsTheRun) {
    auto window = open();
    ASSERT_TRUE(window);
    const Window::Ending ending = runShown(*window, [&](const XScreen::Place& place) {
        // Once the click shows, the window waits with nothing else to do.
        click(place, 2, 50, 75);
        ASSERT_EQ(showsEventually(place, 2, {kPressedButton}), "");
        MainQueue::stop();
        EXPECT_TRUE(eventually([&] { return runEnded_.load(); }, kLimit)) << "the run did not end";
    });
    EXPECT_EQ(ending, Window::Ending::stopped);
}

TEST_F(WindowTest, opensNoWindowAtAScaleThatMakesNone) {
    for (const double scale : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), 1000.0}) {
        const auto window = Window::open(*host_, {kTitle, scale});
        ASSERT_FALSE(window) << scale;
        EXPECT_NE(window.error().message.find("cannot open a window of 200 x 150 points"),
                  std::string::npos)
            << window.error().message;
    }
}

TEST_F(WindowTest, opensNoWindowWithoutADisplay) {
    const std::string display = std::getenv("DISPLAY");
    ::setenv("DISPLAY", ":65000", 1);
    const auto window = Window::open(*host_);
    ::setenv("DISPLAY", display.c_str(), 1);
    ASSERT_FALSE(window);
    EXPECT_NE(window.error().message.find("is DISPLAY set to a running display?"),
              std::string::npos)
        << window.error().message;
}

}  // namespace
}  // namespace platform::ui
