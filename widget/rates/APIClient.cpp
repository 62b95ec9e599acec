#include "widget/rates/APIClient.h"

#include <chrono>
#include <utility>

#include "platform/http/WebService.h"

namespace tallyra {

namespace {

constexpr std::string_view basePath = "api/coinapi/v4/";
constexpr std::string_view ratesPath = "index.php/ratesv2";
constexpr std::string_view historyPath = "index.php/rates/history";

}  // namespace

std::string APIClient::serviceOrigin() {
    return platform::WebService::origin();
}

std::string_view APIClient::apiKey() {
    return platform::WebService::apiKey();
}

platform::FormEncoding::Fields APIClient::parameters(std::optional<std::string> currency,
                                                     std::string_view interval) {
    platform::FormEncoding::Fields fields{{"apiKey", std::string(apiKey())}};
    if (currency) {
        fields.emplace("interval", std::string(interval));
        fields.emplace("currency", std::move(*currency));
    }
    return fields;
}

platform::Result<platform::HttpRequest, platform::HttpError> APIClient::makeRequest(
    std::optional<std::string> currency, std::string_view interval) {
    auto url = platform::WebService::address(std::string(basePath) +
                                             std::string(currency ? historyPath : ratesPath));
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
