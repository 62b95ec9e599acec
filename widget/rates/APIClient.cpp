#include "widget/rates/APIClient.h"

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>
#include <chrono>
#include <cstdlib>
#include <utility>

namespace tallyra {

namespace {

constexpr std::string_view defaultOrigin = "https://api.tallyra.app";
constexpr std::string_view basePath = "/api/coinapi/v4/";
constexpr std::string_view ratesPath = "index.php/ratesv2";
constexpr std::string_view historyPath = "index.php/rates/history";
constexpr std::string_view serviceApiKey = "Vq7^Tn2*Lr8&Kd4!Wm9^Zx3*Hb6&Fs1!Pc5Yg0Rj7Nu2Ea8Qk4";

platform::HttpError buildFailure(std::string message) {
    return platform::HttpError{platform::HttpError::Kind::requestBuildFailed, 0, 0,
                               std::move(message)};
}

// The origin's own path, if any, stays in front of the service's paths, which stay as they are.
platform::Result<std::string, platform::HttpError> address(std::string_view path) {
    const std::string origin = APIClient::serviceOrigin();
    auto parsed = boost::urls::parse_absolute_uri(origin);
    if (!parsed || !parsed->has_authority() || parsed->encoded_host().empty() ||
        parsed->has_query() || parsed->has_fragment()) {
        return buildFailure("the service origin \"" + origin + "\" is not a usable address");
    }
    // Refused here rather than by the HTTP client later, on the main queue.
    if (parsed->scheme_id() != boost::urls::scheme::https &&
        parsed->scheme_id() != boost::urls::scheme::http) {
        return buildFailure("the service origin \"" + origin +
                            "\" is not a usable address: its scheme must be https or http");
    }
    boost::urls::url base(*parsed);
    // serviceOrigin() has already dropped any trailing slashes.
    base.set_encoded_path(std::string(base.encoded_path()) + std::string(basePath));

    auto reference = boost::urls::parse_relative_ref(path);
    if (!reference || !base.resolve(*reference)) {
        return buildFailure("cannot append \"" + std::string(path) + "\" to \"" +
                            std::string(base.buffer()) + "\"");
    }
    return std::string(base.buffer());
}

}  // namespace

std::string APIClient::serviceOrigin() {
    const char* configured = std::getenv("TALLYRA_SERVICE_ORIGIN");
    std::string origin =
        configured != nullptr && *configured != '\0' ? configured : std::string(defaultOrigin);
    while (!origin.empty() && origin.back() == '/') {
        origin.pop_back();
    }
    return origin;
}

std::string_view APIClient::apiKey() {
    return serviceApiKey;
}

platform::FormEncoding::Fields APIClient::parameters(std::optional<std::string> currency,
                                                     std::string_view interval) {
    platform::FormEncoding::Fields fields{{"apiKey", std::string(serviceApiKey)}};
    if (currency) {
        fields.emplace("interval", std::string(interval));
        fields.emplace("currency", std::move(*currency));
    }
    return fields;
}

platform::Result<platform::HttpRequest, platform::HttpError> APIClient::makeRequest(
    std::optional<std::string> currency, std::string_view interval) {
    auto url = address(currency ? historyPath : ratesPath);
    if (!url) {
        return std::move(url).error();
    }

    platform::HttpRequest request;
    request.url = std::move(url).value();
    request.cachePolicy = platform::HttpRequest::CachePolicy::useProtocolCachePolicy;
    request.timeout = std::chrono::seconds(60);
    request.method = "POST";
    if (auto error = platform::FormEncoding::encodeIntoBody(
            request, parameters(std::move(currency), interval))) {
        return std::move(*error);
    }
    return request;
}

}  // namespace tallyra
