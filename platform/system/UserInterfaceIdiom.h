#pragma once

namespace platform::system {

// The kind of device the interface is laid out for. The raw values are the phone system's own.
enum class UserInterfaceIdiom : int {
    unspecified = -1,
    phone = 0,
    pad = 1,
    tv = 2,
    carPlay = 3,
    mac = 5,
    vision = 6,
};

}  // namespace platform::system
