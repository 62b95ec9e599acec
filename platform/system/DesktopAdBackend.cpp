/*
 * Loads an ad in two HTTP GETs. `load` checks the origin and the ad unit ID, asks the service's ad
 * path for a description and decodes it with `AdAnswer`. `fetchPicture` then downloads the picture
 * path from the same origin and decodes it as a PNG before the completion gets the filled
 * `AdContent`. Each failure on the way becomes an `AdError` handed to the completion instead.
 * `answerOf` turns unreached services and non-2xx statuses into networkError and serverError, and
 * `getRequest` gives both requests the same timeout and cache bypass.
 */
#include "platform/system/DesktopAdBackend.h"

#include <boost/url/encode.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>
#include <chrono>
#include <memory>
#include <utility>

#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/ConfiguredOrigin.h"
#include "platform/http/HttpClient.h"
#include "platform/system/AdAnswer.h"
#include "platform/ui/BitmapImage.h"

namespace platform::system {

namespace {

// Each of the two requests of a load waits at most this long.
constexpr auto kTimeout = std::chrono::seconds(30);

using Completion = AdBackend::LoadCompletion;

// The origin without a trailing slash, or why it is not one.
Result<std::string, AdError> checkedOrigin(const std::optional<std::string>& given) {
    // An origin given to the constructor wins; otherwise the environment variable is read here, on
    // every load, so a change to it applies from the next load on.
    std::string origin =
        given ? *given : configuredOrigin(DesktopAdBackend::originVariable.data(), "");
    if (origin.empty()) {
        return AdError{AdError::Code::invalidRequest,
                       "No ad service to load ads from: set NUVKIT_AD_ORIGIN to its origin, such "
                       "as https://127.0.0.1:8444."};
    }
    // A given origin may end in slashes; the environment's comes without them.
    while (origin.ends_with('/')) {
        origin.pop_back();
    }
    const auto parsed = boost::urls::parse_absolute_uri(origin);
    // Only http or https with a host and nothing after the authority passes, and user information
    // is refused as well, so paths can be appended to the origin as it stands.
    const bool usable = parsed && (parsed->scheme() == "https" || parsed->scheme() == "http") &&
                        !parsed->host().empty() && parsed->path().empty() && !parsed->has_query() &&
                        !parsed->has_fragment() && !parsed->has_userinfo();
    if (!usable) {
        return AdError{AdError::Code::invalidRequest,
                       "The ad service's origin \"" + origin +
                           "\" is not one: give scheme, host and port alone, such as "
                           "https://127.0.0.1:8444."};
    }
    return origin;
}

// Both requests bypass the local cache, so every load asks the service afresh.
HttpRequest getRequest(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    request.timeout = kTimeout;
    request.cachePolicy = HttpRequest::CachePolicy::reloadIgnoringLocalCacheData;
    return request;
}

// The answer that arrived, or why none is usable: the service was not reached, or it answered
// with an error status.
Result<HttpResponse, AdError> answerOf(Result<HttpResponse, HttpError> outcome,
                                       const std::string& origin) {
    // The origin is named in the message, so it shows which service could not be reached, with the
    // HTTP client's own description after it.
    if (!outcome) {
        return AdError{
            AdError::Code::networkError,
            "The ad service at " + origin + " cannot be reached: " + outcome.error().description()};
    }
    HttpResponse response = std::move(outcome).value();
    // The status is checked here because both requests are sent with `StatusValidation::none`; 204
    // lies in this range and is left to `load`, while 304 or 404 become serverError.
    if (response.status < 200 || response.status > 299) {
        return AdError{AdError::Code::serverError, "The ad service answered with status " +
                                                       std::to_string(response.status) + "."};
    }
    return response;
}

// The origin and content are taken by value because they move into the callback, which outlives
// this call; the path is only read to build the URL.
void fetchPicture(std::string origin, AdContent content, const std::string& path,
                  Completion completion) {
    HttpClient::shared().send(
        getRequest(origin + path), StatusValidation::none,
        [origin, content = std::move(content),
         completion = std::move(completion)](Result<HttpResponse, HttpError> outcome) mutable {
            auto answer = answerOf(std::move(outcome), origin);
            if (!answer) {
                completion(std::move(answer).error());
                return;
            }
            // A decoding failure's own text is appended to the message.
            auto picture = platform::ui::BitmapImage::fromPng(answer.value().body);
            if (!picture) {
                completion(AdError{AdError::Code::receivedInvalidResponse,
                                   "The ad's picture is not a PNG image: " + picture.error()});
                return;
            }
            // The picture is filled in only on success; `load` passes the content with a null
            // image.
            content.image = std::move(picture).value();
            completion(std::move(content));
        });
}

}  // namespace

DesktopAdBackend::DesktopAdBackend() = default;

// This origin is still checked by `checkedOrigin` at every load, so an unusable one fails each
// load with invalidRequest.
DesktopAdBackend::DesktopAdBackend(std::string origin) : origin_(std::move(origin)) {}

std::string_view DesktopAdBackend::adPath(Format format) {
    // Any format other than appOpen maps to the banner path.
    return format == Format::appOpen ? "/v1/ads/app-open" : "/v1/ads/banner";
}

void DesktopAdBackend::load(Format format, const std::string& adUnitID, const AdRequest&,
                            LoadCompletion completion) {
    auto origin = checkedOrigin(origin_);
    // The origin is checked first, so when both the origin and the ID are wrong the error is about
    // the origin.
    if (!origin || adUnitID.empty()) {
        AdError error = origin ? AdError{AdError::Code::invalidRequest,
                                         "An ad is loaded for an ad unit; the ad unit ID is empty."}
                               : std::move(origin).error();
        // Posted rather than called here, so the completion runs on the main queue after `load`
        // has returned.
        MainQueue::async(
            [completion = std::move(completion), error = std::move(error)] { completion(error); });
        return;
    }
    const std::string url = origin.value() + std::string(adPath(format)) + "?adUnitID=" +
                            boost::urls::encode(adUnitID, boost::urls::unreserved_chars);
    HttpClient::shared().send(
        getRequest(url), StatusValidation::none,
        [origin = origin.value(),
         completion = std::move(completion)](Result<HttpResponse, HttpError> outcome) mutable {
            auto answer = answerOf(std::move(outcome), origin);
            if (!answer) {
                completion(std::move(answer).error());
                return;
            }
            // A 204 passes `answerOf` as a success, so it has to be caught before its body reaches
            // the decoder.
            if (answer.value().status == 204) {
                completion(AdError{AdError::Code::noFill,
                                   "The ad service has no ad for this ad unit now."});
                return;
            }
            auto described = AdAnswer::decode(answer.value().body);
            if (!described) {
                // The decoder's error is already an `AdError` and is passed on unchanged.
                completion(std::move(described).error());
                return;
            }
            AdAnswer ad = std::move(described).value();
            // The answer's image path is appended to the same origin, so the picture always comes
            // from the service that described the ad.
            fetchPicture(
                std::move(origin),
                {std::move(ad.identifier), std::move(ad.headline), std::move(ad.body), nullptr},
                ad.imagePath, std::move(completion));
        });
}

}  // namespace platform::system
