#include "platform/foundation/ConfiguredOrigin.h"

#include <cstdlib>

namespace platform {

std::string configuredOrigin(const char* variable, std::string_view fallback) {
    const char* configured = std::getenv(variable);
    std::string origin =
        configured != nullptr && *configured != '\0' ? configured : std::string(fallback);
    while (!origin.empty() && origin.back() == '/') {
        origin.pop_back();
    }
    return origin;
}

}  // namespace platform
