#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/devcert/SelfSignedCertificate.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/http/FormEncoding.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/BitmapImage.h"
#include "tests/apps/RatesServerProcess.h"
#include "tests/support/CaseName.h"
#include "tests/support/ChildProcess.h"
#include "widget/rates/APIClient.h"
#include "widget/rates/CurrencyModelResponse.h"

namespace tallyra {
namespace {

using namespace std::chrono_literals;
using platform::HttpError;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::MainQueue;
using platform::Result;
using testsupport::fileContents;
using testsupport::RatesServerProcess;

constexpr std::string_view ratesPath = "/api/coinapi/v4/index.php/ratesv2";

std::filesystem::path sampleRatesFile() {
    return std::filesystem::path(std::getenv("TALLYRA_RESOURCES")) / "sample-rates.json";
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

std::string encodedKey() {
    return platform::FormEncoding::percentEncode(APIClient::apiKey());
}

class RatesServerTest : public testing::Test {
  protected:
    void SetUp() override { MainQueue::adoptCurrentThread(); }

    void TearDown() override {
        ::unsetenv("SSL_CERT_FILE");
        ::unsetenv("TALLYRA_SERVICE_ORIGIN");
    }

    // Starts the service, checks what it prints, and trusts its CA file from here on.
    void start(const std::vector<std::string>& arguments = {}) {
        server.emplace(arguments);
        const auto announced = server->waitUntilReady();
        ASSERT_TRUE(announced) << server->standardError();
        origin = *announced;
        EXPECT_TRUE(origin.starts_with("https://127.0.0.1:")) << origin;

        const auto printed = lines(server->standardOutput());
        ASSERT_EQ(printed.size(), 2u) << server->standardOutput();
        EXPECT_EQ(printed[0], "listening on " + origin);
        const std::string caPrefix = "CA certificate: ";
        ASSERT_TRUE(printed[1].starts_with(caPrefix)) << printed[1];
        caFile = printed[1].substr(caPrefix.size());
        EXPECT_TRUE(caFile.is_absolute()) << caFile;
        EXPECT_TRUE(std::filesystem::exists(caFile)) << caFile;

        ::setenv("SSL_CERT_FILE", caFile.c_str(), 1);
        ::setenv("TALLYRA_SERVICE_ORIGIN", origin.c_str(), 1);
    }

    // Stops the service as a user would and expects a clean end.
    void stop(int signal = SIGTERM) {
        server->signal(signal);
        EXPECT_EQ(server->waitForExit(), 0) << server->standardError();
    }

    static Result<HttpResponse, HttpError> exchange(HttpRequest request) {
        std::optional<Result<HttpResponse, HttpError>> outcome;
        platform::HttpClient::shared().send(std::move(request), platform::StatusValidation::none,
                                            [&outcome](Result<HttpResponse, HttpError> received) {
                                                outcome.emplace(std::move(received));
                                            });
        EXPECT_EQ(MainQueue::runUntilIdle(30s), MainQueue::RunOutcome::idle);
        if (!outcome) {
            return HttpError{HttpError::Kind::cancelled, 0, 0, "no answer arrived"};
        }
        return std::move(*outcome);
    }

    HttpRequest request(std::string method, std::string_view path, std::string body = {}) const {
        HttpRequest built;
        built.method = std::move(method);
        built.url = origin + std::string(path);
        built.body = std::move(body);
        if (built.method == "POST" || built.method == "PUT") {
            built.setHeader("Content-Type", std::string(platform::FormEncoding::contentType));
        }
        return built;
    }

    std::optional<RatesServerProcess> server;
    std::string origin;
    std::filesystem::path caFile;
};

TEST_F(RatesServerTest, theAppsRatesRequestGetsTheSampleCurrencies) {
    ASSERT_NO_FATAL_FAILURE(start());
    auto built = APIClient::makeRequest(std::nullopt, "");
    ASSERT_TRUE(built) << built.error().description();

    const auto answered = exchange(std::move(built).value());
    ASSERT_TRUE(answered) << answered.error().description();
    const HttpResponse& response = answered.value();
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(response.body, fileContents(sampleRatesFile()));

    const auto decoded = platform::decodeJsonBytes<CurrencyModelResponse>(response.body);
    ASSERT_TRUE(decoded) << decoded.error().description();
    const auto& currencies = decoded.value().data;
    EXPECT_EQ(currencies.size(), 147u);
    const CurrencyModel dollar{"United States Dollar", "USD", 1.0};
    EXPECT_NE(std::find(currencies.begin(), currencies.end(), dollar), currencies.end());

    stop();
    EXPECT_NE(server->standardError().find("POST " + std::string(ratesPath) + " 200\n"),
              std::string::npos)
        << server->standardError();
}

struct Exchange {
    std::string method;
    std::string path;
    std::string body;
    long status;
};

TEST_F(RatesServerTest, answersByPathThenMethodThenKey) {
    ASSERT_NO_FATAL_FAILURE(start());
    const std::string rates(ratesPath);
    const std::string key = encodedKey();
    const std::vector<Exchange> exchanges{
        {"POST", rates, "currency=EUR&apiKey=" + key + "&interval=d1", 200},
        {"POST", rates, "", 401},
        {"POST", rates, "currency=EUR", 401},
        {"POST", rates, "apiKey=", 401},
        {"POST", rates, "apiKey", 401},
        {"POST", rates, "apiKey=wrong", 401},
        {"POST", rates, "apikey=" + key, 401},
        {"POST", rates, "apiKey=" + key + "x", 401},
        {"POST", rates, "apiKey=" + key.substr(0, key.size() - 1), 401},
        {"POST", rates, "apiKey=wrong&apiKey=" + key, 401},
        {"POST", rates, "apiKey=" + std::string(APIClient::apiKey()), 400},
        {"POST", rates, "apiKey=%ZZ", 400},
        {"GET", rates, "", 405},
        {"PUT", rates, "apiKey=" + key, 405},
        {"DELETE", rates, "", 405},
        {"POST", "/api/coinapi/v4/index.php/rates/history", "apiKey=" + key, 404},
        {"POST", rates + "/", "apiKey=" + key, 404},
        {"GET", "/", "", 404},
    };

    std::vector<std::string> expectedLog;
    for (const auto& [method, path, body, status] : exchanges) {
        SCOPED_TRACE(method + " " + path + " " + body);
        const auto answered = exchange(request(method, path, body));
        ASSERT_TRUE(answered) << answered.error().description();
        const HttpResponse& response = answered.value();
        EXPECT_EQ(response.status, status);
        EXPECT_EQ(response.header("Content-Type"), "application/json; charset=utf-8");
        if (status == 405) {
            EXPECT_EQ(response.header("Allow"), "POST");
        }
        if (status != 200) {
            // A refusal says why in a small JSON object, never with the rates.
            boost::system::error_code error;
            const auto json = boost::json::parse(response.body, error);
            ASSERT_FALSE(error) << response.body;
            ASSERT_TRUE(json.is_object()) << response.body;
            EXPECT_TRUE(json.as_object().contains("error")) << response.body;
            EXPECT_FALSE(json.as_object().contains("data")) << response.body;
        }
        expectedLog.push_back(method + " " + path + " " + std::to_string(status));
    }

    // One line per request, in the order the workers finished them.
    stop();
    std::vector<std::string> logged;
    for (const auto& line : lines(server->standardError())) {
        if (!line.starts_with("tallyra-rates-server:")) {
            logged.push_back(line);
        }
    }
    std::ranges::sort(logged);
    std::ranges::sort(expectedLog);
    EXPECT_EQ(logged, expectedLog) << server->standardError();
}

TEST_F(RatesServerTest, theKeyFieldIsDecodedAsAForm) {
    ASSERT_NO_FATAL_FAILURE(start({"--api-key", "two words&more"}));
    const std::vector<std::pair<std::string, long>> bodies{
        {"apiKey=two+words%26more", 200},   {"apiKey=two%20words%26more", 200},
        {"api%4Bey=two+words%26more", 200}, {"apiKey=two+words&more", 401},
        {"apiKey=" + encodedKey(), 401},
    };
    for (const auto& [body, status] : bodies) {
        SCOPED_TRACE(body);
        const auto answered = exchange(request("POST", ratesPath, body));
        ASSERT_TRUE(answered) << answered.error().description();
        EXPECT_EQ(answered.value().status, status);
    }
}

TEST_F(RatesServerTest, theKitsMoreAppsRequestGetsSampleAppsWhoseIconsItServes) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto answered =
        exchange(request("POST", "/api/v1/more-app.php", "apiKey=" + encodedKey()));
    ASSERT_TRUE(answered) << answered.error().description();
    EXPECT_EQ(answered.value().status, 200);
    EXPECT_EQ(answered.value().header("Content-Type"), "application/json; charset=utf-8");
    const auto answer = boost::json::parse(answered.value().body).as_object();
    EXPECT_EQ(answer.at("status"), "success");
    EXPECT_EQ(answer.at("imgBase").as_string(), origin + "/icons/");
    std::vector<std::string> apps;
    for (const auto& app : answer.at("apps").as_array()) {
        apps.push_back(std::string(app.at("id").as_string()) + " " +
                       std::string(app.at("name").as_string()));
    }
    EXPECT_EQ(apps, (std::vector<std::string>{"6450000001 Tallyra", "6450000002 Nuv Notes",
                                              "6450000003 Nuv Timer", "6450000004 Nuv Scanner",
                                              "6450000005 Nuv Weather"}));

    // Every app's icon, where the answer says it is.
    for (const auto& app : answer.at("apps").as_array()) {
        const std::string path = "/icons/" + std::string(app.at("id").as_string()) + ".png";
        const auto icon = exchange(request("GET", path));
        ASSERT_TRUE(icon) << icon.error().description();
        EXPECT_EQ(icon.value().status, 200) << path;
        EXPECT_EQ(icon.value().header("Content-Type"), "image/png") << path;
        const auto picture = platform::ui::BitmapImage::fromPng(icon.value().body);
        ASSERT_TRUE(picture) << path << ": " << picture.error();
        EXPECT_EQ(picture.value()->pixelWidth(), 120) << path;
    }

    const std::vector<Exchange> refused{
        {"POST", "/api/v1/more-app.php", "apiKey=wrong", 401},
        {"POST", "/api/v1/more-app.php", "apiKey=%ZZ", 400},
        {"GET", "/api/v1/more-app.php", "", 405},
        {"GET", "/icons/6450000099.png", "", 404},
        {"GET", "/icons/", "", 404},
        {"POST", "/icons/6450000002.png", "apiKey=" + encodedKey(), 405},
    };
    for (const auto& [method, path, body, status] : refused) {
        const auto answer = exchange(request(method, path, body));
        ASSERT_TRUE(answer) << answer.error().description();
        EXPECT_EQ(answer.value().status, status) << method << " " << path << " " << body;
    }
}

TEST_F(RatesServerTest, aKeptCertificateServesALaterStart) {
    const auto kept = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "kept-certificate";
    ASSERT_NO_FATAL_FAILURE(start({"--cert-dir", kept.string()}));
    EXPECT_EQ(caFile, kept / "ca.pem");
    struct stat keyStatus {};
    ASSERT_EQ(::stat((kept / "key.pem").c_str(), &keyStatus), 0);
    EXPECT_EQ(keyStatus.st_mode & 0777, 0600u) << "a private key is for its owner only";
    stop();
    ASSERT_TRUE(std::filesystem::exists(kept / "ca.pem"));

    const std::string firstCertificate = fileContents(kept / "ca.pem");
    ASSERT_NO_FATAL_FAILURE(
        start({"--cert", (kept / "ca.pem").string(), "--key", (kept / "key.pem").string()}));
    EXPECT_EQ(caFile, kept / "ca.pem");
    EXPECT_EQ(fileContents(caFile), firstCertificate);
    const auto answered = exchange(request("POST", ratesPath, "apiKey=" + encodedKey()));
    ASSERT_TRUE(answered) << answered.error().description();
    EXPECT_EQ(answered.value().status, 200);
}

TEST_F(RatesServerTest, aStopSignalEndsItCleanlyAndRemovesItsFiles) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        ASSERT_NO_FATAL_FAILURE(start());
        stop(signal);
        EXPECT_FALSE(std::filesystem::exists(caFile)) << caFile;
        EXPECT_FALSE(std::filesystem::exists(caFile.parent_path())) << caFile.parent_path();
        EXPECT_FALSE(std::filesystem::exists(server->readyFile()));
    }
}

// Runs the service with arguments that must stop it before it listens.
struct EarlyEnd {
    int status;
    std::string standardOutput;
    std::string standardError;
    bool announced;
};

EarlyEnd runUntilItEnds(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& launcher = {}) {
    RatesServerProcess process(arguments, {}, launcher);
    const bool announced = process.waitUntilReady().has_value();
    process.signal(SIGKILL);  // only reached when it wrongly started
    return EarlyEnd{process.waitForExit().value_or(-1), process.standardOutput(),
                    process.standardError(), announced};
}

TEST(RatesServerCommandLine, helpExitsZeroAndShowsEveryOption) {
    const auto ended = runUntilItEnds({"--help"});
    EXPECT_EQ(ended.status, 0) << ended.standardError;
    EXPECT_FALSE(ended.announced);
    for (const char* option : {"--port", "--host", "--data", "--cert", "--key", "--cert-dir",
                               "--api-key", "--ready-file", "SSL_CERT_FILE"}) {
        EXPECT_NE(ended.standardOutput.find(option), std::string::npos) << option;
    }
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string advice;  // part of what the message tells the user to type
};

class RatesServerUsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(RatesServerUsageTest, exitsTwoAndSaysWhatToType) {
    const auto& [name, arguments, advice] = GetParam();
    const auto ended = runUntilItEnds(arguments);
    EXPECT_EQ(ended.status, 2) << ended.standardError;
    EXPECT_FALSE(ended.announced);
    EXPECT_NE(ended.standardError.find(advice), std::string::npos) << ended.standardError;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RatesServerUsageTest,
    testing::Values(
        UsageCase{"unknownOption", {"--bogus"}, "tallyra-rates-server --help"},
        UsageCase{"strayArgument", {"stray"}, "tallyra-rates-server --help"},
        UsageCase{"portWithoutValue", {"--port"}, "--port 8443"},
        UsageCase{"portTooLarge", {"--port", "70000"}, "--port 8443"},
        UsageCase{"portNotANumber", {"--port", "80x"}, "--port 8443"},
        UsageCase{"portNegative", {"--port", "-1"}, "--port 8443"},
        UsageCase{"hostOnANetwork", {"--host", "192.0.2.1"}, "--host 127.0.0.1"},
        UsageCase{"hostEverywhere", {"--host", "0.0.0.0"}, "--host 127.0.0.1"},
        UsageCase{"hostByName", {"--host", "example.com"}, "--host 127.0.0.1"},
        UsageCase{"emptyApiKey", {"--api-key", ""}, "--api-key KEY"},
        UsageCase{"certificateWithoutKey", {"--cert", "server.pem"}, "--cert FILE --key FILE"},
        UsageCase{"keyWithoutCertificate", {"--key", "server.key"}, "--cert FILE --key FILE"},
        UsageCase{"certificateFolderBesideCertificate",
                  {"--cert", "a.pem", "--key", "a.key", "--cert-dir", "certs"},
                  "leave it out"}),
    testsupport::caseName);

// A data file that is no rates answer: absent, a folder, or a file with these contents.
struct DataCase {
    const char* name;
    std::optional<std::string> contents;
    const char* says;
    bool folder = false;
};

class RatesServerDataTest : public testing::TestWithParam<DataCase> {};

TEST_P(RatesServerDataTest, refusesToStartWithoutARatesAnswer) {
    const auto folder = std::filesystem::path(std::getenv("XDG_CONFIG_HOME"));
    const auto file = folder / "rates.json";
    std::filesystem::remove_all(file);
    if (GetParam().folder) {
        std::filesystem::create_directories(file / "inside");
    } else if (GetParam().contents) {
        std::ofstream(file) << *GetParam().contents;
    }
    const auto ended = runUntilItEnds({"--data", file.string()});
    EXPECT_EQ(ended.status, 1) << ended.standardError;
    EXPECT_FALSE(ended.announced);
    EXPECT_NE(ended.standardError.find(file.string() + GetParam().says), std::string::npos)
        << ended.standardError;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RatesServerDataTest,
    testing::Values(DataCase{"absent", std::nullopt, ": No such file or directory"},
                    DataCase{"folder", std::nullopt,
                             " is a folder; give the rates file to serve with --data FILE", true},
                    DataCase{"empty", "", " is not a rates answer: "},
                    DataCase{"notJson", "not json", " is not a rates answer: "},
                    DataCase{"noData", "{}", " is not a rates answer: "},
                    DataCase{"nullData", "{\"data\": null}", " is not a rates answer: "},
                    DataCase{"textPrice",
                             R"({"data": [{"id": "euro", "symbol": "EUR", "rateUsd": 1.08},
                                          {"id": "euro", "symbol": "EUR", "rateUsd": "0.92"}]})",
                             " is not a rates answer: "}),
    testsupport::caseName);

TEST(RatesServerListen, aPortInUseSaysSo) {
    // A listener of the test's own holds a port.
    const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(holder, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(holder, 1), 0);
    ASSERT_EQ(::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string port = std::to_string(ntohs(address.sin_port));

    const auto ended = runUntilItEnds({"--port", port});
    ::close(holder);
    EXPECT_EQ(ended.status, 1);
    EXPECT_FALSE(ended.announced);
    EXPECT_NE(ended.standardError.find("tallyra-rates-server: cannot listen on 127.0.0.1:" + port +
                                       ": the port is in use; pick another with --port N, or "
                                       "--port 0 for a free one\n"),
              std::string::npos)
        << ended.standardError;
}

TEST(RatesServerListen, aPortThatNeedsPrivilegesSaysPermissionDenied) {
    // An unprivileged user may not bind port 80. A test run as root runs the service in a user
    // namespace of its own, where it holds no privilege over the machine's network.
    std::vector<std::string> launcher;
    if (::geteuid() == 0) {
        testsupport::ChildProcess probe("/usr/bin/unshare", {"--user", "/bin/true"});
        if (probe.waitForExit() != 0) {
            GTEST_SKIP() << "runs as root, and this machine allows no user namespace to drop the "
                            "privilege in: "
                         << probe.standardError();
        }
        launcher = {"/usr/bin/unshare", "--user"};
    }
    const auto ended = runUntilItEnds({"--port", "80"}, launcher);
    EXPECT_EQ(ended.status, 1);
    EXPECT_FALSE(ended.announced);
    EXPECT_NE(ended.standardError.find(
                  "tallyra-rates-server: cannot listen on 127.0.0.1:80: permission denied (ports "
                  "below 1024 need privileges); pick another with --port N, or --port 0 for a "
                  "free one\n"),
              std::string::npos)
        << ended.standardError;
}

TEST(RatesServerCertificate, aKeyThatIsNotTheCertificatesStopsTheStart) {
    const auto folder = std::filesystem::path(std::getenv("XDG_CONFIG_HOME"));
    auto first = devcert::SelfSignedCertificate::generate("first");
    auto second = devcert::SelfSignedCertificate::generate("second");
    ASSERT_TRUE(first && second);
    ASSERT_FALSE(first.value().writeCertificate(folder / "first.pem"));
    ASSERT_FALSE(second.value().writeKey(folder / "second.key"));

    const auto ended = runUntilItEnds(
        {"--cert", (folder / "first.pem").string(), "--key", (folder / "second.key").string()});
    EXPECT_EQ(ended.status, 1) << ended.standardError;
    EXPECT_FALSE(ended.announced);
    EXPECT_NE(ended.standardError.find("second.key"), std::string::npos) << ended.standardError;
}

}  // namespace
}  // namespace tallyra
