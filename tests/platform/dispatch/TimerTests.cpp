#include "platform/dispatch/Timer.h"

#include <gtest/gtest.h>

#include <atomic>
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

TEST_F(TimerTest, nextDueIsTheEarliestScheduledTimerAndNoneWithoutOne) {
    EXPECT_EQ(Timer::nextDue(), std::nullopt);
    const auto before = std::chrono::steady_clock::now();
    auto inAnHour = Timer::after(1h, [] {});
    auto inAMinute = Timer::after(1min, [] {});
    // A wall-clock date counts as far away as it is from the wall clock now.
    auto inHalfAMinute = Timer::at(std::chrono::system_clock::now() + 30s, [] {});
    const auto after = std::chrono::steady_clock::now();

    auto due = Timer::nextDue();
    ASSERT_TRUE(due.has_value());
    EXPECT_GE(*due, before + 29s);
    EXPECT_LE(*due, after + 31s);

    inHalfAMinute.cancel();
    due = Timer::nextDue();
    ASSERT_TRUE(due.has_value());
    EXPECT_GE(*due, before + 1min);
    EXPECT_LE(*due, after + 1min);

    std::thread([&] { inAMinute.cancel(); }).join();
    inAnHour = Timer();
    EXPECT_EQ(Timer::nextDue(), std::nullopt);
}

TEST_F(TimerTest, aFiredTimerIsNoLongerDueButARepeatingOneIsDueAgain) {
    int ticks = 0;
    Timer repeating = Timer::every(1h, [&] { ++ticks; });
    auto once = Timer::after(0s, [] {});
    ASSERT_TRUE(Timer::nextDue().has_value());
    EXPECT_LE(*Timer::nextDue(), std::chrono::steady_clock::now());

    EXPECT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);
    ASSERT_TRUE(Timer::nextDue().has_value());
    EXPECT_GT(*Timer::nextDue(), std::chrono::steady_clock::now() + 59min);
    EXPECT_EQ(ticks, 0);
}

TEST_F(TimerTest, schedulingATimerWakesTheMainQueuesWaiter) {
    std::atomic<int> wakes{0};
    MainQueue::setWakeHandler([&] { ++wakes; });
    Timer elsewhere;
    std::thread([&] { elsewhere = Timer::after(1h, [] {}); }).join();
    EXPECT_EQ(wakes, 1);
    MainQueue::setWakeHandler(nullptr);
}

}  // namespace
}  // namespace platform
