#pragma once

#include <string>
#include <string_view>

#include "platform/foundation/Result.h"
#include "platform/http/HttpError.h"

namespace platform {

// The maker's web service, which answers both the rates request and the more-apps request: where it
// is and the key that every request to it carries. Reads fixed values and the environment only, so
// any thread may call it.
class WebService {
  public:
    WebService() = delete;

    // The service's scheme, host and port: "https://api.tallyra.app", or the value of
    // TALLYRA_SERVICE_ORIGIN when it is set and not empty (a closing slash is dropped).
    static std::string origin();

    // The service's API key, sent as the form field "apiKey".
    static std::string_view apiKey();

    // `path` (relative, as "api/v1/more-app.php") under the origin; a path of the origin's own
    // stays in front. Fails when the origin is not a usable address.
    static Result<std::string, HttpError> address(std::string_view path);
};

}  // namespace platform
