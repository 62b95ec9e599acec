/*
 * Tests how the rates client builds its requests: the key's length and alphabet, the form fields
 * sent with and without a currency, the address, method, timeout, cache policy, header and body of
 * each request, and how the origin read from TALLYRA_SERVICE_ORIGIN is accepted, trimmed or
 * refused. ServiceOrigin sets or clears that variable for one scope and puts the earlier value
 * back when it is destroyed, so each case sees only the origin it chose. makeRequest returns a
 * result holding either the built request or an HttpError whose kind and message the tests read.
 */
#include "widget/rates/APIClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/FormEncoding.h"

namespace tallyra {
namespace {

using platform::FormEncoding;

// Sets TALLYRA_SERVICE_ORIGIN (or clears it) for one test and puts the old value back.
class ServiceOrigin {
  public:
    // Saves any current value before changing it, so the destructor can restore it; a null value
    // unsets the variable, which the tests use to get the built-in origin.
    explicit ServiceOrigin(const char* value) {
        // The text is copied into previous_ at once, because the pointer getenv returns may be
        // overwritten by the setenv that follows.
        if (const char* old = std::getenv(name)) {
            previous_ = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Restores the saved value, or unsets the variable when none was saved, so a variable that was
    // missing before stays missing instead of becoming empty.
    ~ServiceOrigin() {
        if (previous_) {
            ::setenv(name, previous_->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Copying is deleted so each change to the variable has exactly one guard restoring it.
    ServiceOrigin(const ServiceOrigin&) = delete;
    ServiceOrigin& operator=(const ServiceOrigin&) = delete;

  private:
    static constexpr const char* name = "TALLYRA_SERVICE_ORIGIN";
    // Empty when the variable was unset at construction.
    std::optional<std::string> previous_;
};

// The key as the service receives it: its "^", "*", "&" and "!" percent-encoded.
constexpr const char* kEncodedKey =
    "Vq7%5ETn2%2ALr8%26Kd4%21Wm9%5EZx3%2AHb6%26Fs1%21Pc5Yg0Rj7Nu2Ea8Qk4";

// Checks only the key's shape: 50 characters of letters, digits and the four symbols, each symbol
// present at least once; those are the characters kEncodedKey shows percent-encoded.
TEST(APIClient, apiKeyIsFiftyLettersDigitsAndTheFourSymbols) {
    const std::string_view key = APIClient::apiKey();
    EXPECT_EQ(key.size(), 50u);
    for (const char c : key) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '^' || c == '*' || c == '&' || c == '!';
        EXPECT_TRUE(allowed) << c;
    }
    for (const char symbol : {'^', '*', '&', '!'}) {
        EXPECT_NE(key.find(symbol), std::string_view::npos) << symbol;
    }
}

// Without a currency the fields hold the key alone and the interval is dropped; with one, currency
// and interval follow the key.
TEST(APIClient, parametersCarryTheCurrencyAndIntervalOnlyWithACurrency) {
    const std::string key(APIClient::apiKey());
    EXPECT_EQ(APIClient::parameters(std::nullopt, "1d"), (FormEncoding::Fields{{"apiKey", key}}));
    EXPECT_EQ(APIClient::parameters("EUR", "1d"),
              (FormEncoding::Fields{{"apiKey", key}, {"currency", "EUR"}, {"interval", "1d"}}));
}

// The intervals include an empty one and one carrying "&currency=EUR": with no currency the
// interval never reaches the body, so none of them can add a field, and the only header is
// Content-Type.
TEST(APIClient, ratesRequestIsAPostOfTheKeyAlone) {
    const ServiceOrigin origin(nullptr);
    for (const std::string_view interval : {"", "1d", "h1&currency=EUR", "m15"}) {
        const auto request = APIClient::makeRequest(std::nullopt, interval);
        ASSERT_TRUE(request) << request.error().description();
        const platform::HttpRequest& built = request.value();
        EXPECT_EQ(built.url, "https://api.tallyra.app/api/coinapi/v4/index.php/ratesv2");
        EXPECT_EQ(built.method, "POST");
        EXPECT_EQ(built.timeout, std::chrono::seconds(60));
        EXPECT_EQ(built.cachePolicy, platform::HttpRequest::CachePolicy::useProtocolCachePolicy);
        EXPECT_EQ(built.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
        EXPECT_EQ(built.headers.size(), 1u);
        EXPECT_EQ(built.body, std::string("apiKey=") + kEncodedKey);
    }
}

// With a currency the address changes to rates/history and the body lists apiKey, currency and
// interval in name order; the blank in "1 day" is sent as %20.
TEST(APIClient, historyRequestSendsTheFieldsSortedByName) {
    const ServiceOrigin origin(nullptr);
    const auto request = APIClient::makeRequest("EUR", "1 day");
    ASSERT_TRUE(request);
    const platform::HttpRequest& built = request.value();
    EXPECT_EQ(built.url, "https://api.tallyra.app/api/coinapi/v4/index.php/rates/history");
    EXPECT_EQ(built.method, "POST");
    EXPECT_EQ(built.timeout, std::chrono::seconds(60));
    EXPECT_TRUE(built.header("Content-Type"));
    EXPECT_EQ(built.body, std::string("apiKey=") + kEncodedKey + "&currency=EUR&interval=1%20day");
}

// Unset and empty variables both fall back to the built-in origin; a trailing slash is dropped,
// while a bracketed IPv6 host and a path prefix are kept, and the request path is appended to the
// origin as returned.
TEST(APIClient, serviceOriginComesFromTheEnvironment) {
    struct Case {
        const char* environment;
        std::string origin;
        std::string ratesAddress;
    };
    const std::vector<Case> cases = {
        {nullptr, "https://api.tallyra.app",
         "https://api.tallyra.app/api/coinapi/v4/index.php/ratesv2"},
        {"", "https://api.tallyra.app", "https://api.tallyra.app/api/coinapi/v4/index.php/ratesv2"},
        {"https://127.0.0.1:8443", "https://127.0.0.1:8443",
         "https://127.0.0.1:8443/api/coinapi/v4/index.php/ratesv2"},
        {"https://127.0.0.1:8443/", "https://127.0.0.1:8443",
         "https://127.0.0.1:8443/api/coinapi/v4/index.php/ratesv2"},
        {"https://[::1]:9443", "https://[::1]:9443",
         "https://[::1]:9443/api/coinapi/v4/index.php/ratesv2"},
        {"https://rates.example/proxy/", "https://rates.example/proxy",
         "https://rates.example/proxy/api/coinapi/v4/index.php/ratesv2"},
    };
    // Each iteration's guard is destroyed at the end of that iteration, so no case sees another's
    // origin.
    for (const auto& [environment, origin, ratesAddress] : cases) {
        const ServiceOrigin scoped(environment);
        EXPECT_EQ(APIClient::serviceOrigin(), origin);
        const auto request = APIClient::makeRequest(std::nullopt, "");
        ASSERT_TRUE(request) << origin;
        EXPECT_EQ(request.value().url, ratesAddress);
    }
}

// An origin with no scheme, a query, a fragment, no host, or a scheme other than http or https
// fails the build with requestBuildFailed rather than producing a request to another address.
TEST(APIClient, unusableOriginFailsTheBuildInsteadOfSendingElsewhere) {
    for (const char* environment :
         {"api.tallyra.app", "not a url", "https://h?x=1", "https://h#top",
          "https:", "ftp://127.0.0.1:8443", "file:///etc", "wss://127.0.0.1:8443"}) {
        const ServiceOrigin scoped(environment);
        const auto request = APIClient::makeRequest(std::nullopt, "");
        ASSERT_FALSE(request) << environment;
        EXPECT_EQ(request.error().kind, platform::HttpError::Kind::requestBuildFailed);
    }
}

// The message quotes the origin exactly as given and states the scheme rule.
TEST(APIClient, anOriginOfAnotherSchemeIsRefusedWithTheReason) {
    const ServiceOrigin scoped("ftp://127.0.0.1:8443");
    const auto request = APIClient::makeRequest(std::nullopt, "");
    ASSERT_FALSE(request);
    EXPECT_EQ(request.error().message,
              "the service origin \"ftp://127.0.0.1:8443\" is not a usable address: its scheme "
              "must be https or http");
}

TEST(APIClient, anOriginOverPlainHttpOrInCapitalsIsUsable) {
    for (const char* environment : {"http://127.0.0.1:8080", "HTTPS://127.0.0.1:8443"}) {
        const ServiceOrigin scoped(environment);
        const auto request = APIClient::makeRequest(std::nullopt, "");
        ASSERT_TRUE(request) << environment;
        EXPECT_EQ(request.value().url,
                  std::string(environment) + "/api/coinapi/v4/index.php/ratesv2");
    }
}

}  // namespace
}  // namespace tallyra
