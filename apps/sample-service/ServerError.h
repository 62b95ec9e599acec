#pragma once

#include <string>

namespace sampleservice {

// Why the service cannot start or go on: a sentence for standard error.
struct ServerError {
    std::string message;
};

}  // namespace sampleservice
