// The host's run loop for a few thousand timeline cycles, with the reload dates compressed through
// the host's scheduling seam, while the rates service keeps changing its mind: good answers,
// errors, stalls past the time-out, resets and undecodable bodies. The leak checker watches the
// whole run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "NuvKit/StructHelper.h"
#include "apps/tallyra-host/WidgetHost.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestHttpsServer.h"
#include "widget/rates/CurrencyManager.h"

#ifndef SOAK_CYCLES
#define SOAK_CYCLES 2000
#endif

namespace {

using namespace std::chrono_literals;
using testsupport::TestHttpsServer;

constexpr int cycles = SOAK_CYCLES;

std::string answerWithPrices(double eur, double jpy) {
    std::ostringstream body;
    body << R"({"data":[{"id":"united-states-dollar","symbol":"USD","rateUsd":1},)"
         << R"({"id":"euro","symbol":"EUR","rateUsd":)" << eur << "},"
         << R"({"id":"japanese-yen","symbol":"JPY","rateUsd":)" << jpy << "},"
         << R"({"id":"pound-sterling","symbol":"GBP","rateUsd":0.79}]})";
    return body.str();
}

TEST(HostSoak, thousandsOfCyclesAgainstAFickleServiceProduceEveryEntry) {
    TestHttpsServer server;
    std::atomic<int> served{0};
    server.handle("POST", "/api/coinapi/v4/index.php/ratesv2",
                  [&](const httplib::Request& request, httplib::Response& response) {
                      const int number = served++;
                      switch (number % 6) {
                          case 0:
                          case 2:
                              response.set_content(
                                  answerWithPrices(0.9 + number % 7 * 0.01, 150 + number % 11),
                                  "application/json");
                              break;
                          case 1:
                              response.status = 500;
                              break;
                          case 3:
                              // Longer than the client waits.
                              std::this_thread::sleep_for(120ms);
                              response.set_content(answerWithPrices(1, 1), "application/json");
                              break;
                          case 4:
                              TestHttpsServer::dropConnection(request);
                              break;
                          default:
                              response.set_content(R"({"data":[{"id":"euro"}]})",
                                                   "application/json");
                              break;
                      }
                  });
    ::setenv("TALLYRA_SERVICE_ORIGIN", server.origin().c_str(), 1);
    tallyra::CurrencyManager::shared().setRequestAdjusterForTesting(
        [](platform::HttpRequest& request) { request.timeout = 40ms; });

    const std::filesystem::path out =
        std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "soak-out";
    std::ostringstream diagnostics;
    tallyra::host::WidgetHost host(diagnostics);
    host.setRunScale(1);

    int produced = 0;
    int storedChecks = 0;
    host.setScheduler(
        [&](std::chrono::system_clock::time_point reload, platform::Timer::Handler next) {
            ++produced;
            // Every entry was written, and the stored list (once there is one) always parses.
            EXPECT_TRUE(std::filesystem::exists(out / "widget-systemSmall.json"));
            const auto file = platform::UserDefaults::standard().path();
            if (std::filesystem::exists(file)) {
                const std::string bytes = testsupport::fileContents(file);
                const auto parsed = platform::PropertyList::fromBinary(
                    std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
                EXPECT_TRUE(parsed) << "the stored defaults do not parse after cycle " << produced;
                EXPECT_FALSE(NuvKit::StructHelper::loadStruct<tallyra::CurrencyModel>(
                                 tallyra::CurrencyManager::storageKey)
                                 .empty());
                ++storedChecks;
            }
            EXPECT_GT(reload, std::chrono::system_clock::now());
            // The fifteen minutes until the reload pass in two milliseconds.
            platform::Timer timer = platform::Timer::after(2ms, std::move(next));
            if (produced == cycles) {
                timer.cancel();
                platform::MainQueue::stop();
            }
            return timer;
        });

    tallyra::host::HostCommandLine line;
    line.command = tallyra::host::HostCommandLine::Command::run;
    line.families = {platform::WidgetFamily::systemSmall};
    line.base = "USD";
    line.targets = {"EUR", "NONE", "JPY"};
    line.outDirectory = out.string();
    line.settle = 10s;
    // Each failed refresh prints its console line; they are checked here, not shown.
    testing::internal::CaptureStdout();
    const int status = host.execute(line);
    std::istringstream printed(testing::internal::GetCapturedStdout());
    ASSERT_EQ(status, 0) << diagnostics.str();
    for (std::string printedLine; std::getline(printed, printedLine);) {
        EXPECT_THAT(printedLine, testing::StartsWith("Error: "));
    }

    EXPECT_EQ(produced, cycles);
    EXPECT_GT(storedChecks, cycles / 2);
    EXPECT_GT(served.load(), cycles / 2);
    EXPECT_TRUE(std::filesystem::exists(out / "widget-systemSmall.png"));
    ::unsetenv("TALLYRA_SERVICE_ORIGIN");
}

}  // namespace
