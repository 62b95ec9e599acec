#pragma once

#include <string>
#include <variant>

#include "platform/foundation/URL.h"

namespace platform::system {

// One thing to share: a text, or an address (which can also be opened).
using ActivityItem = std::variant<std::string, URL>;

}  // namespace platform::system
