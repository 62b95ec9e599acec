// Ads from an ad service over HTTPS: the service's two answers (the ad, its picture) and every way
// they can fail, against a loopback server of the test's own; no service named, every load fails.
#include "platform/system/DesktopAdBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/MainQueue.h"
#include "platform/ui/BitmapImage.h"
#include "platform/ui/Views.h"
#include "tests/platform/dispatch/MainQueueFixture.h"
#include "tests/platform/ui/BluePicture.h"
#include "tests/support/TestHttpsServer.h"

namespace platform::system {
namespace {

using namespace std::chrono_literals;
using testsupport::TestHttpsServer;
namespace ui = platform::ui;

// The ad answer names its picture by a path on the same origin, which the backend fetches in a
// second request.
const std::string kAd =
    R"({"id": "house-7", "headline": "Tallyra Pro", "body": "Rates without ads",)"
    R"( "image": "/v1/images/pro.png"})";

class DesktopAdBackendTest : public MainQueueFixture {
  protected:
    // Loads one ad of `format` and gives what the completion was handed.
    Result<AdContent, AdError> load(AdBackend& backend, AdBackend::Format format,
                                    const std::string& unit = "ca-app-pub-1/open") {
        // Stays empty until the completion runs; `calls` counts the completions, so a missing
        // answer or a second answer is reported.
        std::optional<Result<AdContent, AdError>> outcome;
        int calls = 0;
        backend.load(format, unit, AdRequest{}, [&](Result<AdContent, AdError> result) {
            ++calls;
            outcome.emplace(std::move(result));
        });
        // The answer must arrive through the main queue, not inside `load`.
        EXPECT_EQ(calls, 0) << "answered before load returned";
        EXPECT_EQ(MainQueue::runUntilIdle(30s), MainQueue::RunOutcome::idle);
        EXPECT_EQ(calls, 1);
        return std::move(*outcome);
    }

    TestHttpsServer server;
};

TEST_F(DesktopAdBackendTest, anAdIsItsAnswerWithItsPictureDecoded) {
    std::string unitSeen;
    // Records the ad unit ID as the server decoded it from the query.
    server.handle("GET", "/v1/ads/banner",
                  [&](const httplib::Request& request, httplib::Response& response) {
                      unitSeen = request.get_param_value("adUnitID");
                      response.set_content(kAd, "application/json");
                  });
    server.answer("GET", "/v1/images/pro.png", 200, testsupport::bluePng({64, 10}), "image/png");
    // An origin given with a trailing slash still works, and the picture path is joined to it.
    DesktopAdBackend backend(server.origin() + "/");
    // A unit ID with a space and an ampersand arrives intact, so the backend has to encode it in
    // the query.
    const auto loaded = load(backend, AdBackend::Format::banner, "ca-app-pub-1/ban ner&x");
    ASSERT_TRUE(loaded.ok()) << loaded.error().localizedDescription;
    EXPECT_EQ(unitSeen, "ca-app-pub-1/ban ner&x");
    const AdContent& ad = loaded.value();
    EXPECT_EQ(ad.identifier, "house-7");
    EXPECT_EQ(ad.headline, "Tallyra Pro");
    EXPECT_EQ(ad.body, "Rates without ads");
    ASSERT_NE(ad.image, nullptr);
    // The decoded picture keeps the pixel size of the PNG it came from, 64 by 10.
    EXPECT_EQ(ad.image->naturalSize(17), (ui::Size{64, 10}));
}

TEST_F(DesktopAdBackendTest, everyWayTheServiceFailsIsAnErrorOfItsKind) {
    struct Case {
        const char* name;
        int adStatus;
        std::string adBody;
        int imageStatus;
        std::string imageBody;
        AdError::Code code;
        std::string mentions;
    };
    const std::string png = testsupport::bluePng({4, 4});
    // The error kind follows the failing step: 204 means no fill; another non-success status is a
    // server error naming the status, for the ad and for its picture alike; a body that is not a
    // JSON object, a missing or non-text headline, a picture on another origin (an absolute or a
    // scheme-relative address), or a picture that is not a PNG is an invalid response.
    const Case cases[] = {
        {"no fill", 204, "", 200, png, AdError::Code::noFill, "no ad"},
        {"error status", 503, R"({"error": "busy"})", 200, png, AdError::Code::serverError,
         "status 503"},
        {"not JSON", 200, "<html>", 200, png, AdError::Code::receivedInvalidResponse,
         "not a JSON object"},
        {"no headline", 200, R"({"id": "a", "image": "/v1/images/pro.png"})", 200, png,
         AdError::Code::receivedInvalidResponse, "\"headline\""},
        {"headline not a text", 200, R"({"id": "a", "headline": 3, "image": "/v1/images/pro.png"})",
         200, png, AdError::Code::receivedInvalidResponse, "\"headline\""},
        {"picture elsewhere", 200,
         R"({"id": "a", "headline": "h", "image": "https://elsewhere.example/pro.png"})", 200, png,
         AdError::Code::receivedInvalidResponse, "picture"},
        {"picture on another host", 200,
         R"({"id": "a", "headline": "h", "image": "//elsewhere.example/pro.png"})", 200, png,
         AdError::Code::receivedInvalidResponse, "picture"},
        {"picture missing", 200, kAd, 404, "", AdError::Code::serverError, "status 404"},
        {"picture not a PNG", 200, kAd, 200, "GIF89a", AdError::Code::receivedInvalidResponse,
         "not a PNG"},
    };
    DesktopAdBackend backend(server.origin());
    // One backend serves every case; each case sets both answers again before it loads.
    for (const Case& c : cases) {
        // The app-open format asks for its ad under its own path, apart from banners.
        server.answer("GET", "/v1/ads/app-open", c.adStatus, c.adBody);
        server.answer("GET", "/v1/images/pro.png", c.imageStatus, c.imageBody, "image/png");
        const auto loaded = load(backend, AdBackend::Format::appOpen);
        ASSERT_FALSE(loaded.ok()) << c.name;
        EXPECT_EQ(loaded.error().code, c.code) << c.name;
        EXPECT_NE(loaded.error().localizedDescription.find(c.mentions), std::string::npos)
            << c.name << ": " << loaded.error().localizedDescription;
    }
}

TEST_F(DesktopAdBackendTest, withoutAUsableOriginEveryLoadFailsAndSaysWhatToSet) {
    const char* before = std::getenv("NUVKIT_AD_ORIGIN");
    // The variable's value is kept so it can be restored at the end, since `setenv` changes the
    // environment for the rest of the program.
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;
    struct Case {
        const char* name;
        std::optional<std::string> variable;
        std::string mentions;
    };
    // An origin counts only if it is an HTTPS address with no path; an unset or empty variable
    // gets the advice to set it instead.
    const Case cases[] = {
        {"unset", std::nullopt, "set NUVKIT_AD_ORIGIN"},
        {"empty", "", "set NUVKIT_AD_ORIGIN"},
        {"not an address", "ads here", "is not one"},
        {"another scheme", "ftp://127.0.0.1:21", "is not one"},
        {"with a path", "https://127.0.0.1:8444/ads", "is not one"},
    };
    // One default-made backend sees each change of the variable between loads, so it reads the
    // origin when it loads, not when it is made.
    DesktopAdBackend backend;
    for (const Case& c : cases) {
        if (c.variable) {
            ::setenv("NUVKIT_AD_ORIGIN", c.variable->c_str(), 1);
        } else {
            ::unsetenv("NUVKIT_AD_ORIGIN");
        }
        const auto loaded = load(backend, AdBackend::Format::banner);
        ASSERT_FALSE(loaded.ok()) << c.name;
        EXPECT_EQ(loaded.error().code, AdError::Code::invalidRequest) << c.name;
        EXPECT_NE(loaded.error().localizedDescription.find(c.mentions), std::string::npos)
            << c.name << ": " << loaded.error().localizedDescription;
    }
    // None of the failing cases sent a request to the server.
    EXPECT_EQ(server.requestCount(), 0u);

    // Named in the environment, the service is asked.
    ::setenv("NUVKIT_AD_ORIGIN", server.origin().c_str(), 1);
    server.answer("GET", "/v1/ads/banner", 204, "");
    // Once the variable names the server, the request reaches it, and its 204 answer means no
    // fill.
    EXPECT_EQ(load(backend, AdBackend::Format::banner).error().code, AdError::Code::noFill);
    if (saved) {
        ::setenv("NUVKIT_AD_ORIGIN", saved->c_str(), 1);
    } else {
        ::unsetenv("NUVKIT_AD_ORIGIN");
    }
}

TEST_F(DesktopAdBackendTest, aServiceThatIsGoneIsANetworkErrorThatNamesIt) {
    const std::string origin = server.origin();
    // The server is stopped before the backend is made, so the connection fails, and that is
    // reported as a network error naming the origin.
    server.stop();
    DesktopAdBackend backend(origin);
    const auto loaded = load(backend, AdBackend::Format::banner);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().code, AdError::Code::networkError);
    EXPECT_NE(loaded.error().localizedDescription.find("The ad service at " + origin +
                                                       " cannot be reached: "),
              std::string::npos)
        << loaded.error().localizedDescription;
}

}  // namespace
}  // namespace platform::system
