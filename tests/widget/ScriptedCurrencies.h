#pragma once

// A fixture for tests that read the shared currency list: each test scripts the list itself, and
// any refresh that starts aims at a closed loopback port, so it fails fast. Its outcome reaches the
// list only through the main queue, which these tests never run, so the scripted list stays. The
// outcomes are applied when the test ends, so that they reach no later test.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ConsoleLines.h"
#include "widget/rates/CurrencyManager.h"

namespace tallyra {

class ScriptedCurrencies : public testing::Test {
  protected:
    void SetUp() override {
        ::setenv("TALLYRA_SERVICE_ORIGIN", "https://127.0.0.1:1", 1);
        script({});
    }

    // Each failed refresh prints its console line.
    void TearDown() override {
        for (const std::string& line : testsupport::settleAndCollectConsoleLines()) {
            EXPECT_THAT(line, ::testing::StartsWith("Error: ")) << "printed by the test";
        }
    }

    static void script(std::vector<CurrencyModel> list) {
        CurrencyManager::shared().dataset.set(
            std::make_shared<const CurrencyManager::List>(std::move(list)));
    }

    static std::size_t refreshes() { return CurrencyManager::shared().fetchCount(); }
};

// Runs `start` with a completion and waits for the value handed to it. The deadline only keeps a
// broken completion from hanging the run.
template <class Value, class Start>
std::optional<Value> awaitCompletion(Start start) {
    auto promise = std::make_shared<std::promise<Value>>();
    auto future = promise->get_future();
    start([promise](Value value) { promise->set_value(std::move(value)); });
    if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        return std::nullopt;
    }
    return future.get();
}

}  // namespace tallyra
