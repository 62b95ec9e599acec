// The sample ad service, run as a process: its house ads as the desktop's ad SDK loads them, its
// refusals, its command line and its clean stop.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/MainQueue.h"
#include "platform/http/HttpClient.h"
#include "platform/system/DesktopAdBackend.h"
#include "tests/apps/AdServerProcess.h"

namespace {

using namespace std::chrono_literals;
namespace sys = platform::system;
using platform::MainQueue;

class AdServerTest : public testing::Test {
  protected:
    void SetUp() override {
        MainQueue::adoptCurrentThread();
        const auto announced = server->waitUntilReady();
        ASSERT_TRUE(announced) << server->standardError();
        origin = *announced;
        ::setenv("SSL_CERT_FILE", server->caFile().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("SSL_CERT_FILE"); }

    platform::Result<sys::AdContent, sys::AdError> load(sys::AdBackend::Format format) {
        std::optional<platform::Result<sys::AdContent, sys::AdError>> outcome;
        sys::DesktopAdBackend backend(origin);
        backend.load(format, "ca-app-pub-0000/house", {},
                     [&outcome](platform::Result<sys::AdContent, sys::AdError> loaded) {
                         outcome.emplace(std::move(loaded));
                     });
        EXPECT_EQ(MainQueue::runUntilIdle(30s), MainQueue::RunOutcome::idle);
        return std::move(outcome).value();
    }

    std::unique_ptr<testsupport::SampleServiceProcess> server =
        testsupport::startAdServer({"--port", "0"});
    std::string origin;
};

TEST_F(AdServerTest, theDesktopAdSdkLoadsItsHouseAdsWithTheirPictures) {
    struct Case {
        sys::AdBackend::Format format;
        const char* identifier;
        platform::ui::Size pixels;
    };
    for (const Case& c : {Case{sys::AdBackend::Format::banner, "house-banner", {960, 150}},
                          Case{sys::AdBackend::Format::appOpen, "house-app-open", {900, 1080}}}) {
        const auto loaded = load(c.format);
        ASSERT_TRUE(loaded.ok()) << loaded.error().localizedDescription;
        EXPECT_EQ(loaded.value().identifier, c.identifier);
        EXPECT_EQ(loaded.value().headline, "Tallyra Pro");
        EXPECT_FALSE(loaded.value().body.empty());
        ASSERT_NE(loaded.value().image, nullptr);
        EXPECT_EQ(loaded.value().image->naturalSize(17), c.pixels) << c.identifier;
    }
}

TEST_F(AdServerTest, everyOtherRequestIsRefusedWithAReason) {
    struct Case {
        const char* method;
        std::string path;
        long status;
        const char* says;
    };
    const Case cases[] = {
        {"GET", "/v1/ads/banner", 400, "adUnitID"},
        {"GET", "/v1/ads/banner?adUnitID=", 400, "adUnitID"},
        {"POST", "/v1/ads/banner?adUnitID=x", 405, "GET"},
        {"GET", "/v1/ads/interstitial?adUnitID=x", 404, "not found"},
        {"GET", "/v1/images/none.png", 404, "not found"},
        {"GET", "/", 404, "not found"},
    };
    for (const Case& c : cases) {
        platform::HttpRequest request;
        request.method = c.method;
        request.url = origin + c.path;
        std::optional<platform::Result<platform::HttpResponse, platform::HttpError>> outcome;
        platform::HttpClient::shared().send(
            request, platform::StatusValidation::none,
            [&outcome](platform::Result<platform::HttpResponse, platform::HttpError> answered) {
                outcome.emplace(std::move(answered));
            });
        ASSERT_EQ(MainQueue::runUntilIdle(30s), MainQueue::RunOutcome::idle);
        ASSERT_TRUE(outcome->ok()) << c.path << ": " << outcome->error().description();
        EXPECT_EQ(outcome->value().status, c.status) << c.method << " " << c.path;
        EXPECT_NE(outcome->value().body.find(c.says), std::string::npos)
            << c.path << ": " << outcome->value().body;
    }
}

TEST_F(AdServerTest, itLogsEachRequestAndAStopSignalEndsItCleanlyAndRemovesItsFiles) {
    ASSERT_TRUE(load(sys::AdBackend::Format::banner).ok());
    const std::filesystem::path caFile = server->caFile();
    ASSERT_TRUE(std::filesystem::exists(caFile));
    server->signal(SIGTERM);
    EXPECT_EQ(server->waitForExit(), 0) << server->standardError();
    EXPECT_FALSE(std::filesystem::exists(caFile.parent_path()));
    EXPECT_FALSE(std::filesystem::exists(server->readyFile()));
    EXPECT_NE(
        server->standardError().find("GET /v1/ads/banner 200\nGET /v1/images/banner.png 200\n"),
        std::string::npos)
        << server->standardError();
}

TEST(AdServerCommandLine, helpShowsTheOptionsAndUsageErrorsSayWhatToType) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {{"--help"},
         0,
         {"--port", "--host", "--cert", "--cert-dir", "--ready-file", "NUVKIT_AD_ORIGIN",
          "/v1/ads/app-open"}},
        {{"--bogus"}, 2, {"nuvkit-ad-server --help"}},
        {{"--port"}, 2, {"--port 8443"}},
        {{"--host", "192.0.2.1"}, 2, {"--host 127.0.0.1"}},
    };
    for (const Case& c : cases) {
        const auto process = testsupport::startAdServer(c.arguments);
        EXPECT_FALSE(process->waitUntilReady()) << c.arguments[0];
        EXPECT_EQ(process->waitForExit(), c.status) << c.arguments[0];
        const std::string said =
            c.status == 0 ? process->standardOutput() : process->standardError();
        for (const std::string& text : c.says) {
            EXPECT_NE(said.find(text), std::string::npos) << text << " in " << said;
        }
    }
}

}  // namespace
