// The widget host's command line, end to end: the real executable against the real sample rates
// service, each in its own process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/apps/RatesServerProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PngSize.h"

namespace {

using testing::HasSubstr;
using testsupport::ChildProcess;
using testsupport::RatesServerProcess;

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

    std::unique_ptr<ChildProcess> host(std::vector<std::string> arguments) {
        return std::make_unique<ChildProcess>(
            TALLYRA_HOST, std::move(arguments),
            std::vector<std::string>{"TALLYRA_SERVICE_ORIGIN=" + origin_,
                                     "SSL_CERT_FILE=" + caFile_,
                                     std::string("LSAN_OPTIONS=suppressions=") +
                                         TALLYRA_LSAN_SUPPRESSIONS + ":print_suppressions=0"});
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
        UsageCase{{}, "tallyra-host --help"}, UsageCase{{"refresh"}, "type one of timeline"},
        UsageCase{{"timeline", "--family", "large"}, "type small or medium"},
        UsageCase{{"timeline", "--colour", "red"}, "tallyra-host timeline --help"},
        UsageCase{{"timeline", "--base"}, "needs a value"},
        UsageCase{{"timeline", "--target", "A", "--target", "B", "--target", "C", "--target", "D"},
                  "at most three"},
        UsageCase{{"snapshot", "--scale", "0"}, "such as 3"},
        UsageCase{{"options", "--png", "x.png"}, "tallyra-host options --help"}));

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
    auto child = host({"run", "--out", out.string(), "--settle", "30"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(std::filesystem::exists(out / "widget-systemSmall.json") &&
             std::filesystem::exists(out / "widget-systemMedium.json")) &&
           std::chrono::steady_clock::now() < deadline && !child->reaped()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(std::filesystem::exists(out / "widget-systemMedium.png")) << child->standardError();
    child->signal(SIGTERM);
    EXPECT_EQ(child->waitForExit(), 0) << child->standardError();
    EXPECT_THAT(child->standardError(), HasSubstr("stopping"));
}

}  // namespace
