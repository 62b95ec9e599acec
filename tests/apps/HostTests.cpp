// The widget host's command line, end to end: the real executable against the real sample rates
// service, each in its own process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <boost/json.hpp>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/apps/RatesServerProcess.h"
#include "tests/support/CaseName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Eventually.h"
#include "tests/support/PngSize.h"
#include "tests/support/TestHttpsServer.h"

namespace {

using testing::HasSubstr;
using testsupport::ChildProcess;
using testsupport::RatesServerProcess;

std::filesystem::path sampleData() {
    return std::filesystem::path(TALLYRA_TEST_RESOURCES_DIR) / "sample-rates.json";
}

class Host : public testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "host-test";
        std::filesystem::create_directories(folder_);
    }

    // Starts the sample service; the host runs against it until stopService().
    void startService() {
        service_ = std::make_unique<RatesServerProcess>(std::vector<std::string>{"--port", "0"});
        const auto origin = service_->waitUntilReady();
        ASSERT_TRUE(origin) << service_->standardError();
        origin_ = *origin;
        caFile_ = service_->caFile();
    }
    void stopService() {
        service_->signal(SIGTERM);
        service_->waitForExit();
        service_.reset();
        origin_ = "https://127.0.0.1:1";  // nothing listens there
    }

    // `closed`: standard descriptors that the host starts without.
    std::unique_ptr<ChildProcess> host(std::vector<std::string> arguments,
                                       const std::vector<int>& closed = {}) {
        return std::make_unique<ChildProcess>(
            TALLYRA_HOST, std::move(arguments),
            std::vector<std::string>{"TALLYRA_SERVICE_ORIGIN=" + origin_,
                                     "SSL_CERT_FILE=" + caFile_,
                                     std::string("LSAN_OPTIONS=suppressions=") +
                                         TALLYRA_LSAN_SUPPRESSIONS + ":print_suppressions=0"},
            closed);
    }

    // Starts `run` with its files in `out` and waits until both widgets' entries are there (or,
    // as a safety net, a minute has passed, or the host has ended).
    std::unique_ptr<ChildProcess> startRun(const std::filesystem::path& out) {
        auto child = host({"run", "--out", out.string(), "--settle", "30"});
        testsupport::eventually(
            [&] {
                return (std::filesystem::exists(out / "widget-systemSmall.json") &&
                        std::filesystem::exists(out / "widget-systemMedium.json")) ||
                       child->reaped();
            },
            std::chrono::minutes(1));
        return child;
    }

    // Runs the host to its end and gives its exit status.
    int runHost(std::vector<std::string> arguments, std::string* out = nullptr,
                std::string* err = nullptr) {
        auto child = host(std::move(arguments));
        const auto status = child->waitForExit();
        if (out) {
            *out = child->standardOutput();
        }
        if (err) {
            *err = child->standardError();
        }
        EXPECT_TRUE(status) << "the host did not end";
        return status.value_or(-1);
    }

    boost::json::object readJson(const std::filesystem::path& file) {
        boost::json::value value = boost::json::parse(testsupport::fileContents(file));
        return value.as_object();
    }

    std::filesystem::path folder_;
    std::unique_ptr<RatesServerProcess> service_;
    std::string origin_ = "https://127.0.0.1:1";
    std::string caFile_;
};

std::chrono::system_clock::time_point parseDate(const boost::json::value& value) {
    std::tm utc{};
    const std::string text(value.as_string());
    const char* end = ::strptime(text.c_str(), "%Y-%m-%dT%H:%M:%SZ", &utc);
    EXPECT_TRUE(end != nullptr && *end == '\0') << text;
    return std::chrono::system_clock::from_time_t(::timegm(&utc));
}

const std::vector<std::string> oneNoneTwo = {"timeline", "--base",   "USD",  "--target",
                                             "EUR",      "--target", "NONE", "--target",
                                             "JPY",      "--settle", "30"};

// The same timeline, its entry written to `json`.
std::vector<std::string> oneNoneTwoInto(const std::filesystem::path& json) {
    auto arguments = oneNoneTwo;
    arguments.insert(arguments.end(), {"--json", json.string()});
    return arguments;
}

// The sample data prices USD at 1, EUR at 0.925 and JPY at 150 units per US dollar.
void expectRatesOfUsdEurJpy(const boost::json::object& entry) {
    const auto& rows = entry.at("conversionRates").as_array();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(entry.at("visibleRates"), boost::json::parse(R"(["EUR","JPY"])"));
    EXPECT_EQ(entry.at("layout"), "list");
    EXPECT_EQ(rows[0].at("rate").to_number<double>(), 0.925);
    EXPECT_EQ(rows[0].at("rateText"), "0.925");
    EXPECT_EQ(rows[1].at("symbol"), "NONE");
    EXPECT_EQ(rows[1].at("rate").to_number<double>(), 0.0);
    EXPECT_EQ(rows[2].at("rate").to_number<double>(), 150.0);
    EXPECT_EQ(rows[2].at("rateText"), "150");
    EXPECT_EQ(entry.at("configuration").at("targetCurrency2").at("id"), "NONE");
}

TEST_F(Host, timelineAgainstTheSampleServiceGivesTheRatesAndAReloadIn15Minutes) {
    startService();
    const auto json = folder_ / "entry.json";
    std::string out;
    std::string err;
    ASSERT_EQ(runHost(oneNoneTwoInto(json), &out, &err), 0) << err;

    const auto entry = readJson(json);
    EXPECT_EQ(entry.at("kind"), "WidgetTallyra");
    EXPECT_EQ(entry.at("family"), "systemSmall");
    expectRatesOfUsdEurJpy(entry);
    EXPECT_EQ(parseDate(entry.at("reloadAfter")) - parseDate(entry.at("date")),
              std::chrono::minutes(15));
    EXPECT_THAT(out, testing::Not(HasSubstr("Error:")));
}

TEST_F(Host, withTheServiceDownTheStoredListOfAnEarlierRunServes) {
    startService();
    ASSERT_EQ(runHost(oneNoneTwo), 0);  // stores the list
    stopService();

    const auto json = folder_ / "offline.json";
    std::string out;
    std::string err;
    ASSERT_EQ(runHost(oneNoneTwoInto(json), &out, &err), 0) << err;
    expectRatesOfUsdEurJpy(readJson(json));
    EXPECT_THAT(out, testing::ContainsRegex("(^|\n)Error: [^\n]+\n"));
}

TEST_F(Host, optionsSearchListsTheMatchingOptionsWithTheirTitles) {
    startService();
    std::string out;
    ASSERT_EQ(runHost({"options", "--search", "eur", "--settle", "30"}, &out), 0);
    EXPECT_THAT(out, HasSubstr("EUR\t\xF0\x9F\x87\xAA\xF0\x9F\x87\xBA EUR - Euro\n"));
    EXPECT_THAT(out, testing::Not(HasSubstr("NONE\t")));
    std::istringstream lines(out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_THAT(line, testing::MatchesRegex("[A-Z]{3}\t.* - .*"));
    }
    EXPECT_GE(count, 1);
}

TEST_F(Host, anUnknownCodeResolvesToNothingAndTheHostSaysSo) {
    startService();
    const auto json = folder_ / "unknown.json";
    std::string err;
    ASSERT_EQ(runHost({"timeline", "--base", "USD", "--target", "XYZ", "--target", "EUR", "--json",
                       json.string(), "--settle", "30"},
                      nullptr, &err),
              0);
    EXPECT_THAT(err, HasSubstr("\"XYZ\" resolves to no currency option"));
    const auto entry = readJson(json);
    EXPECT_TRUE(entry.at("configuration").at("targetCurrency1").is_null());
    EXPECT_EQ(entry.at("visibleRates"), boost::json::parse(R"(["EUR"])"));
    EXPECT_EQ(entry.at("layout"), "single");

    std::string out;
    ASSERT_EQ(
        runHost({"options", "--resolve", "XYZ", "--resolve", "EUR", "--settle", "30"}, &out, &err),
        0);
    EXPECT_THAT(err, HasSubstr("\"XYZ\" resolves to no currency option"));
    EXPECT_THAT(out, testing::StartsWith("EUR\t"));
}

TEST_F(Host, rendersTheFamilySizeAtTheChosenScale) {
    const auto png = folder_ / "placeholder.png";
    ASSERT_EQ(runHost({"placeholder", "--family", "medium", "--png", png.string(), "--scale", "2",
                       "--settle", "1"}),
              0);
    // 364 by 170 points.
    EXPECT_EQ(testsupport::pngSize(testsupport::fileContents(png)), std::make_pair(728u, 340u));
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* advice;
};

class HostUsage : public Host, public testing::WithParamInterface<UsageCase> {};

TEST_P(HostUsage, exitsWithStatus2AndSaysWhatToType) {
    std::string err;
    EXPECT_EQ(runHost(GetParam().arguments, nullptr, &err), 2);
    EXPECT_THAT(err, HasSubstr(GetParam().advice));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostUsage,
    testing::Values(
        UsageCase{"noCommand", {}, "tallyra-host --help"},
        UsageCase{"unknownCommand", {"refresh"}, "type one of timeline"},
        UsageCase{"unknownFamily", {"timeline", "--family", "large"}, "type small or medium"},
        UsageCase{"unknownOption", {"timeline", "--colour", "red"}, "tallyra-host timeline --help"},
        UsageCase{"missingValue", {"timeline", "--base"}, "needs a value"},
        UsageCase{"fourTargets",
                  {"timeline", "--target", "A", "--target", "B", "--target", "C", "--target", "D"},
                  "at most three"},
        UsageCase{"zeroScale", {"snapshot", "--scale", "0"}, "such as 3"},
        UsageCase{"optionOfAnotherCommand",
                  {"options", "--png", "x.png"},
                  "tallyra-host options --help"}),
    testsupport::caseName);

TEST_F(Host, helpExplainsEachCommand) {
    std::string out;
    EXPECT_EQ(runHost({"--help"}, &out), 0);
    EXPECT_THAT(out, HasSubstr("timeline"));
    EXPECT_EQ(runHost({"timeline", "--help"}, &out), 0);
    EXPECT_THAT(out, HasSubstr("--target CODE"));
    EXPECT_EQ(runHost({"run", "--help"}, &out), 0);
    EXPECT_THAT(out, HasSubstr("SIGTERM"));
}

TEST_F(Host, runRendersEachWidgetAndStopsCleanlyOnSigterm) {
    startService();
    const auto out = folder_ / "run";
    auto child = startRun(out);
    ASSERT_TRUE(std::filesystem::exists(out / "widget-systemMedium.png")) << child->standardError();
    child->signal(SIGTERM);
    EXPECT_EQ(child->waitForExit(), 0) << child->standardError();
    EXPECT_THAT(child->standardError(), HasSubstr("stopping"));
}

TEST_F(Host, theEntryOnStandardOutputIsAllThereIsWhenTheServiceIsDown) {
    std::string out;
    std::string err;
    ASSERT_EQ(runHost({"timeline", "--json", "-", "--settle", "30"}, &out, &err), 0) << err;
    boost::system::error_code error;
    const boost::json::value entry = boost::json::parse(out, error);
    ASSERT_FALSE(error) << out;
    EXPECT_EQ(entry.at("kind"), "WidgetTallyra");
    EXPECT_EQ(entry.at("visibleRates"), boost::json::parse(R"(["EUR","GBP","JPY"])"));
    // The failed refreshes' console lines went to standard error.
    EXPECT_THAT(err, testing::ContainsRegex("(^|\n)Error: transport error [^\n]+\n"));
}

TEST_F(Host, anEntryForAClosedStandardOutputFailsAndGoesNowhereElse) {
    startService();
    auto child = host({"timeline", "--json", "-", "--settle", "30"}, {STDOUT_FILENO});
    EXPECT_EQ(child->waitForExit(), 1);
    EXPECT_THAT(child->standardError(),
                HasSubstr("tallyra-host: cannot write the entry to standard output: it was closed "
                          "when tallyra-host started\n"));
    EXPECT_THAT(child->standardError(), testing::Not(HasSubstr("conversionRates")));

    // Nothing reached the service but its requests: the entry went into no connection of the
    // host's either. (Before, descriptor 1 went to the HTTP client's own wake-up socket pair.)
    service_->signal(SIGTERM);
    ASSERT_EQ(service_->waitForExit(), 0);
    std::istringstream log(service_->standardError());
    int requests = 0;
    for (std::string line; std::getline(log, line);) {
        if (!line.starts_with("tallyra-rates-server: ")) {
            EXPECT_EQ(line, "POST /api/coinapi/v4/index.php/ratesv2 200");
            ++requests;
        }
    }
    EXPECT_GT(requests, 0);
}

// Standard error once it holds `text`, or what it holds when the host ends first (or, as a
// safety net, after a minute).
std::string waitForStandardError(ChildProcess& child, const std::string& text) {
    testsupport::eventually(
        [&] { return child.standardError().find(text) != std::string::npos || child.reaped(); },
        std::chrono::minutes(1));
    return child.standardError();
}

TEST_F(Host, waitingForAServiceThatDoesNotAnswerSaysForWhatAndHowLongAtMost) {
    testsupport::TestHttpsServer server;
    server.stall("POST", "/api/coinapi/v4/index.php/ratesv2");
    origin_ = server.origin();
    caFile_ = server.caFile().string();

    std::string err;
    EXPECT_EQ(runHost({"placeholder", "--settle", "2.5"}, nullptr, &err), 0) << err;
    EXPECT_THAT(err, HasSubstr("tallyra-host: waiting for the rates service at " + origin_ +
                               " to answer (at most 0.5 more seconds)\n"
                               "tallyra-host: the system did not settle within 2.5 seconds; "
                               "going on\n"));
}

TEST_F(Host, aSecondStopSignalEndsTheWaitForWhatIsInFlight) {
    // The start-up refresh gets the sample list; every later one stays unanswered.
    // Declared before the server, whose threads use them until it stops.
    std::atomic<int> served{0};
    const std::string answer = testsupport::fileContents(sampleData());
    testsupport::TestHttpsServer server;
    server.handle("POST", "/api/coinapi/v4/index.php/ratesv2",
                  [&](const httplib::Request&, httplib::Response& response) {
                      if (served++ > 0) {
                          server.holdUntilStopped();
                      }
                      response.set_content(answer, "application/json");
                  });
    origin_ = server.origin();
    caFile_ = server.caFile().string();

    const auto out = folder_ / "stalled-run";
    auto child = startRun(out);
    ASSERT_TRUE(std::filesystem::exists(out / "widget-systemMedium.json"))
        << child->standardError();

    child->signal(SIGTERM);
    ASSERT_THAT(waitForStandardError(*child, "tallyra-host: stopping"),
                HasSubstr("tallyra-host: stopping"));
    child->signal(SIGTERM);
    EXPECT_EQ(child->waitForExit(), 0);
    EXPECT_THAT(child->standardError(),
                HasSubstr("tallyra-host: stopping (a second signal stops at once)\n"
                          "tallyra-host: stopping at once, without waiting for what is in "
                          "flight\n"));
    EXPECT_THAT(child->standardError(), testing::Not(HasSubstr("did not settle")));
    EXPECT_GE(served.load(), 2);
}

}  // namespace
