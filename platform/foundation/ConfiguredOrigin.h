#pragma once

#include <string>
#include <string_view>

namespace platform {

// The origin ("https://host:port") that the environment variable `variable` names when it is set
// and not empty, else `fallback`; closing slashes are dropped. Read at each call; any thread.
std::string configuredOrigin(const char* variable, std::string_view fallback);

}  // namespace platform
