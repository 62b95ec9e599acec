/*
 * Runs the main queue until it is idle while capturing what it prints, and returns that output
 * line by line.
 */
#include "tests/support/ConsoleLines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "platform/dispatch/MainQueue.h"

namespace testsupport {

std::vector<std::string> settleAndCollectConsoleLines() {
    ::testing::internal::CaptureStdout();
    const auto outcome = platform::MainQueue::runUntilIdle(std::chrono::minutes(1));
    std::istringstream printed(::testing::internal::GetCapturedStdout());
    // A queue not idle within a minute fails the test but still returns what it printed.
    EXPECT_EQ(outcome, platform::MainQueue::RunOutcome::idle);
    std::vector<std::string> lines;
    for (std::string line; std::getline(printed, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace testsupport
