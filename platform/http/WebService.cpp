#include "platform/http/WebService.h"

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>
#include <utility>

#include "platform/foundation/ConfiguredOrigin.h"

namespace platform {

namespace {

constexpr std::string_view defaultOrigin = "https://api.tallyra.app";
constexpr std::string_view serviceApiKey = "Vq7^Tn2*Lr8&Kd4!Wm9^Zx3*Hb6&Fs1!Pc5Yg0Rj7Nu2Ea8Qk4";

HttpError buildFailure(std::string message) {
    return HttpError{HttpError::Kind::requestBuildFailed, 0, 0, std::move(message)};
}

}  // namespace

std::string WebService::origin() {
    return configuredOrigin("TALLYRA_SERVICE_ORIGIN", defaultOrigin);
}

std::string_view WebService::apiKey() {
    return serviceApiKey;
}

Result<std::string, HttpError> WebService::address(std::string_view path) {
    const std::string configured = origin();
    auto parsed = boost::urls::parse_absolute_uri(configured);
    if (!parsed || !parsed->has_authority() || parsed->encoded_host().empty() ||
        parsed->has_query() || parsed->has_fragment()) {
        return buildFailure("the service origin \"" + configured + "\" is not a usable address");
    }
    // Refused here rather than by the HTTP client later, on the main queue.
    if (parsed->scheme_id() != boost::urls::scheme::https &&
        parsed->scheme_id() != boost::urls::scheme::http) {
        return buildFailure("the service origin \"" + configured +
                            "\" is not a usable address: its scheme must be https or http");
    }
    boost::urls::url base(*parsed);
    // origin() has already dropped any closing slashes.
    base.set_encoded_path(std::string(base.encoded_path()) + "/");

    auto reference = boost::urls::parse_relative_ref(path);
    if (!reference || !base.resolve(*reference)) {
        return buildFailure("cannot append \"" + std::string(path) + "\" to \"" +
                            std::string(base.buffer()) + "\"");
    }
    return std::string(base.buffer());
}

}  // namespace platform
