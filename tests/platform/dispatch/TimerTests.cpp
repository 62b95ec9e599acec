#include "platform/dispatch/Timer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/dispatch/MainQueue.h"
#include "tests/platform/dispatch/MainQueueFixture.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

class TimerTest : public MainQueueFixture {
  protected:
    // Runs the loop until a handler stops it; the long timer is only a safety net.
    static void runUntilStopped() {
        bool safetyNetFired = false;
        auto safetyNet = Timer::after(10s, [&] {
            safetyNetFired = true;
            MainQueue::stop();
        });
        MainQueue::run();
        EXPECT_FALSE(safetyNetFired);
    }
};

TEST_F(TimerTest, firesOnceOnTheMainThread) {
    int fired = 0;
    bool onMainThread = false;
    auto timer = Timer::after(10ms, [&] {
        ++fired;
        onMainThread = MainQueue::isMainThread();
    });
    EXPECT_TRUE(timer.isScheduled());
    auto stopper = Timer::after(60ms, [] { MainQueue::stop(); });
    runUntilStopped();

    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_FALSE(timer.isScheduled());
}

TEST_F(TimerTest, cancelledTimersNeverFire) {
    std::vector<const char*> fired;
    auto cancelled = Timer::after(5ms, [&] { fired.push_back("cancelled"); });
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isScheduled());
    {
        auto destroyed = Timer::after(5ms, [&] { fired.push_back("destroyed"); });
    }
    auto replaced = Timer::after(5ms, [&] { fired.push_back("replaced"); });
    replaced = Timer::after(1h, [&] { fired.push_back("replacement"); });
    auto cancelledElsewhere = Timer::after(20ms, [&] { fired.push_back("cancelled elsewhere"); });
    std::thread([&] { cancelledElsewhere.cancel(); }).join();
    auto createdAndDroppedElsewhere = std::make_unique<Timer>();
    std::thread([&] {
        *createdAndDroppedElsewhere =
            Timer::after(5ms, [&] { fired.push_back("dropped elsewhere"); });
        createdAndDroppedElsewhere.reset();
    }).join();

    auto stopper = Timer::after(60ms, [] { MainQueue::stop(); });
    runUntilStopped();
    EXPECT_TRUE(fired.empty()) << fired.front();
}

TEST_F(TimerTest, repeatingTimerFiresUntilItsHandlerCancelsIt) {
    int fired = 0;
    Timer repeating;
    repeating = Timer::every(5ms, [&] {
        if (++fired == 3) {
            repeating.cancel();
            MainQueue::stop();
        }
    });
    runUntilStopped();
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(repeating.isScheduled());

    // Timers that are due run in the order of their dates, so a fourth tick, due 5 ms after the
    // third, would run before a timer due 20 ms from now, however late the loop gets to them.
    auto later = Timer::after(20ms, [] { MainQueue::stop(); });
    runUntilStopped();
    EXPECT_EQ(fired, 3);
}

TEST_F(TimerTest, wallClockTimersFireAtTheirDateOrAtOnceWhenItIsPast) {
    std::vector<const char*> fired;
    auto past = Timer::at(std::chrono::system_clock::now() - 1h, [&] { fired.push_back("past"); });
    auto soon = Timer::at(std::chrono::system_clock::now() + 20ms, [&] {
        fired.push_back("soon");
        MainQueue::stop();
    });
    runUntilStopped();
    EXPECT_EQ(fired, (std::vector<const char*>{"past", "soon"}));
}

TEST_F(TimerTest, runUntilIdleRunsADueTimerButDoesNotWaitForALaterOne) {
    bool dueFired = false;
    bool laterFired = false;
    auto due = Timer::after(0s, [&] { dueFired = true; });
    auto later = Timer::after(1h, [&] { laterFired = true; });

    EXPECT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);
    EXPECT_TRUE(dueFired);
    EXPECT_FALSE(laterFired);
    EXPECT_TRUE(later.isScheduled());
}

}  // namespace
}  // namespace platform
