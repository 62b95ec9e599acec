// The host's run loop for a few thousand timeline cycles, with the reload dates compressed through
// the host's scheduling seam, while the rates service keeps changing its mind: good answers,
// errors, answers that never come, resets and undecodable bodies. The leak checker watches the
// whole run. The run ends after a count of cycles; nothing in it waits for a clock to decide.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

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

// Each request's number, as the client sent it.
constexpr const char* numberHeader = "X-Soak-Request";

TEST(HostSoak, thousandsOfCyclesAgainstAFickleServiceProduceEveryEntry) {
    // Declared before the server, whose threads use it until it stops.
    std::atomic<int> served{0};
    TestHttpsServer server;
    server.handle("POST", "/api/coinapi/v4/index.php/ratesv2",
                  [&](const httplib::Request& request, httplib::Response& response) {
                      ++served;
                      const int number = std::stoi(request.get_header_value(numberHeader));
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
                              // No answer until the client has given up and left; the bound only
                              // keeps a client that never gives up from holding the server.
                              TestHttpsServer::waitUntilTheClientLeaves(request, 30s);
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
    // The client numbers its requests, so that the one the server will never answer is the one
    // with a short time-out, and every other request may take as long as it needs.
    std::atomic<int> sent{0};
    tallyra::CurrencyManager::shared().setRequestAdjusterForTesting(
        [&sent](platform::HttpRequest& request) {
            const int number = sent++;
            request.setHeader(numberHeader, std::to_string(number));
            if (number % 6 == 3) {
                request.timeout = 20ms;
            }
        });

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
    tallyra::CurrencyManager::shared().setRequestAdjusterForTesting({});
    ::unsetenv("TALLYRA_SERVICE_ORIGIN");
}

}  // namespace
