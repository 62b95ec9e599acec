#pragma once

#include <string>

namespace sampleservice {

// A command line that cannot be followed: a sentence that says what was wrong and what to type.
struct UsageError {
    std::string message;
};

}  // namespace sampleservice
