#include "platform/foundation/SameFile.h"

#include <system_error>

namespace platform {

bool sameFile(const std::filesystem::path& first, const std::filesystem::path& second) {
    std::error_code error;
    const auto normal = [&error](const std::filesystem::path& path) {
        return std::filesystem::absolute(path, error).lexically_normal();
    };
    return normal(first) == normal(second);
}

}  // namespace platform
