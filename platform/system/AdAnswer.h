#pragma once

#include <string>
#include <string_view>

#include "platform/foundation/Result.h"
#include "platform/system/AdError.h"

namespace platform::system {

// What the ad service says of one ad (see DesktopAdBackend): a JSON object with the required texts
// "id", "headline" and "image" (the picture's path on the service: one that starts with a single
// "/") and the optional text "body". Other members are ignored. A plain value; any thread.
struct AdAnswer {
    std::string identifier;
    std::string headline;
    std::string body;
    std::string imagePath;

    // The answer in `json`, or a `receivedInvalidResponse` error that says what is wrong with it.
    static Result<AdAnswer, AdError> decode(std::string_view json);
};

}  // namespace platform::system
