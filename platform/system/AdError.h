#pragma once

#include <string>

namespace platform::system {

// Why an ad could not be loaded or presented: a code to branch on and a sentence for people. A
// plain value; any thread.
struct AdError {
    enum class Code {
        invalidRequest,           // no ad unit, or no ad service to ask
        noFill,                   // the service had no ad for the ad unit
        networkError,             // the service could not be reached or stopped answering
        serverError,              // the service answered with an error status
        receivedInvalidResponse,  // the answer, or the ad's picture, is not what an ad is made of
        adAlreadyUsed,            // an ad is shown once; load another to show again
        presentationFailed,       // there is nothing to present from, or it cannot present
    };

    Code code = Code::invalidRequest;
    // May be empty.
    std::string localizedDescription;

    friend bool operator==(const AdError&, const AdError&) = default;
};

}  // namespace platform::system
