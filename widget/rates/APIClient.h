#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Result.h"
#include "platform/http/FormEncoding.h"
#include "platform/http/HttpError.h"
#include "platform/http/HttpRequest.h"

namespace tallyra {

// Builds the requests of the rates service; sends nothing. Reads fixed values and the environment
// only, so any thread may call it; every call returns a new request that the caller owns.
class APIClient {
  public:
    APIClient() = delete;

    // The service's scheme, host and port: "https://api.tallyra.app", or the value of
    // TALLYRA_SERVICE_ORIGIN when it is set and not empty (a closing slash is dropped).
    static std::string serviceOrigin();

    // The service's API key, sent as the form field "apiKey".
    static std::string_view apiKey();

    // Only "apiKey" without a currency; "apiKey", "currency" and "interval" with one.
    static platform::FormEncoding::Fields parameters(std::optional<std::string> currency,
                                                     std::string_view interval);

    // A POST of the form-encoded parameters, 60 seconds time-out, default cache policy: to
    // "index.php/ratesv2" without a currency, to "index.php/rates/history" with one, both under
    // "api/coinapi/v4/" of the service origin. Fails when the origin is not a usable address (an
    // absolute https or http address with a host, and no query or fragment) or the form encoding
    // fails.
    static platform::Result<platform::HttpRequest, platform::HttpError> makeRequest(
        std::optional<std::string> currency, std::string_view interval);
};

}  // namespace tallyra
