#pragma once

// A fixture for tests that run the main queue on the test's thread: the thread becomes the main
// thread, and each test must leave the queue with nothing left to run. `settle` runs the queue
// until nothing is left (what was posted, transfers in flight, timers due), as a test may do at any
// point.

#include <gtest/gtest.h>

#include <chrono>

#include "platform/dispatch/MainQueue.h"

namespace platform {

class MainQueueFixture : public testing::Test {
  protected:
    void SetUp() override { MainQueue::adoptCurrentThread(); }
    void TearDown() override { settle(); }

    // Fails the test when the queue is not idle within a time-out longer than any transfer's.
    static void settle() {
        ASSERT_EQ(MainQueue::runUntilIdle(std::chrono::seconds(30)), MainQueue::RunOutcome::idle);
    }
};

}  // namespace platform
