#include "platform/dispatch/MainQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dispatch/ConcurrentExecutor.h"
#include "platform/dispatch/WorkInFlight.h"
#include "tests/platform/dispatch/MainQueueFixture.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

class MainQueueTest : public MainQueueFixture {};

TEST_F(MainQueueTest, blocksFromManyThreadsRunOnceOnTheMainThreadInEachPostersOrder) {
    constexpr int posters = 8;
    constexpr int blocksPerPoster = 250;
    std::vector<std::pair<int, int>> seen;
    bool allOnMainThread = true;

    std::vector<std::thread> threads;
    for (int poster = 0; poster < posters; ++poster) {
        threads.emplace_back([&, poster] {
            for (int block = 0; block < blocksPerPoster; ++block) {
                MainQueue::async([&, poster, block] {
                    allOnMainThread = allOnMainThread && MainQueue::isMainThread();
                    seen.emplace_back(poster, block);
                });
            }
        });
    }
    // Run the loop while the others are still posting.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (seen.size() < posters * blocksPerPoster && std::chrono::steady_clock::now() < deadline) {
        MainQueue::runUntilIdle(10ms);
    }
    for (auto& thread : threads) {
        thread.join();
    }
    ASSERT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);

    EXPECT_TRUE(allOnMainThread);
    ASSERT_EQ(seen.size(), std::size_t{posters * blocksPerPoster});
    std::vector<int> next(posters, 0);
    for (const auto& [poster, block] : seen) {
        EXPECT_EQ(block, next[poster]) << "poster " << poster;
        next[poster] = block + 1;
    }
}

TEST_F(MainQueueTest, onlyTheFirstAdoptingThreadIsTheMainThread) {
    EXPECT_TRUE(MainQueue::isMainThread());
    bool otherIsMain = true;
    std::thread other([&] {
        MainQueue::adoptCurrentThread();
        otherIsMain = MainQueue::isMainThread();
    });
    other.join();
    EXPECT_FALSE(otherIsMain);
    EXPECT_TRUE(MainQueue::isMainThread());
}

TEST_F(MainQueueTest, runUntilIdleWaitsForExecutorTasksThatPostBack) {
    std::vector<std::string> steps;
    ConcurrentExecutor::shared().async([&] {
        std::this_thread::sleep_for(20ms);
        MainQueue::async([&] {
            steps.push_back("first answer");
            ConcurrentExecutor::shared().async([&] {
                std::this_thread::sleep_for(20ms);
                MainQueue::async([&] { steps.push_back("second answer"); });
            });
        });
    });

    EXPECT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);
    EXPECT_EQ(steps, (std::vector<std::string>{"first answer", "second answer"}));
}

TEST_F(MainQueueTest, runUntilIdleStopsAtItsLimitWhileWorkIsInFlight) {
    auto transfer = WorkInFlight::begin();
    bool queuedBlockRan = false;
    MainQueue::async([&] { queuedBlockRan = true; });

    EXPECT_EQ(MainQueue::runUntilIdle(30ms), MainQueue::RunOutcome::deadlineReached);
    EXPECT_TRUE(queuedBlockRan);

    transfer.end();
    EXPECT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);
}

TEST_F(MainQueueTest, runsAgainAfterAStopFromABlock) {
    std::vector<int> ran;
    MainQueue::async([&] {
        ran.push_back(1);
        MainQueue::stop();
    });
    MainQueue::async([&] { ran.push_back(2); });

    MainQueue::run();
    EXPECT_EQ(ran, std::vector<int>{1});

    EXPECT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(MainQueueTest, stopFromAnotherThreadEndsARunThatWaits) {
    // The other thread stops the loop once a block of this run has started: the stop comes while
    // run() is under way, and after the block run() has nothing to do but wait.
    std::promise<void> runStarted;
    std::thread stopper([started = runStarted.get_future()] {
        started.wait();
        MainQueue::stop();
    });
    MainQueue::async([&runStarted] { runStarted.set_value(); });
    MainQueue::run();
    stopper.join();

    bool ranAfterwards = false;
    MainQueue::async([&] { ranAfterwards = true; });
    EXPECT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);
    EXPECT_TRUE(ranAfterwards);
}

TEST_F(MainQueueTest, aStopWithoutARunEndsTheNextRunOnly) {
    MainQueue::stop();
    bool ran = false;
    MainQueue::async([&] { ran = true; });

    // The limit is only a safety net: a lost stop would run the block.
    MainQueue::runFor(10s);
    EXPECT_FALSE(ran);

    EXPECT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);
    EXPECT_TRUE(ran);
}

TEST_F(MainQueueTest, runUntilIdleReportsAStop) {
    MainQueue::async([] { MainQueue::stop(); });
    EXPECT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::stopped);
}

TEST_F(MainQueueTest, theWakeHandlerHearsOfEachBlockOnThePostingThreadUntilItIsReplaced) {
    std::atomic<int> wakes{0};
    std::atomic<bool> wokenOnPoster{true};
    std::thread::id poster;
    MainQueue::setWakeHandler([&] {
        wokenOnPoster = wokenOnPoster && std::this_thread::get_id() == poster;
        ++wakes;
    });
    std::vector<int> ran;
    std::thread other([&] {
        poster = std::this_thread::get_id();
        for (int block = 0; block < 3; ++block) {
            MainQueue::async([&ran, block] { ran.push_back(block); });
        }
    });
    other.join();
    // Woken before anything ran.
    EXPECT_EQ(wakes, 3);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(wokenOnPoster);

    MainQueue::setWakeHandler(nullptr);
    MainQueue::async([&] { ran.push_back(3); });
    EXPECT_EQ(wakes, 3);
    EXPECT_TRUE(MainQueue::runReady());
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(MainQueueTest, aStopFromAnotherThreadWakesTheWaiter) {
    std::atomic<int> wakes{0};
    MainQueue::setWakeHandler([&] { ++wakes; });
    std::thread([] { MainQueue::stop(); }).join();
    EXPECT_EQ(wakes, 1);
    MainQueue::setWakeHandler(nullptr);
    EXPECT_FALSE(MainQueue::runReady());
}

TEST_F(MainQueueTest, runReadyRunsWhatIsReadyAndWhatThatQueuesWithoutWaitingForWorkInFlight) {
    auto transfer = WorkInFlight::begin();
    std::vector<std::string> ran;
    MainQueue::async([&] {
        ran.push_back("first");
        MainQueue::async([&] { ran.push_back("queued by the first"); });
    });

    // Returns although work is in flight: it would hang here otherwise.
    EXPECT_TRUE(MainQueue::runReady());
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "queued by the first"}));
    EXPECT_TRUE(MainQueue::runReady());
    transfer.end();
}

TEST_F(MainQueueTest, runReadyReportsAStopAndSpendsIt) {
    bool ranAfterTheStop = false;
    MainQueue::async([] { MainQueue::stop(); });
    MainQueue::async([&] { ranAfterTheStop = true; });

    EXPECT_FALSE(MainQueue::runReady());
    EXPECT_FALSE(ranAfterTheStop);
    EXPECT_TRUE(MainQueue::runReady());
    EXPECT_TRUE(ranAfterTheStop);
}

}  // namespace
}  // namespace platform
