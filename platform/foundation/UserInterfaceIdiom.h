#pragma once

// The kind of device the interface is laid out for, with the phone system's raw values. The device
// tells it and views read it from their environment. A plain value; any thread.

namespace platform {

enum class UserInterfaceIdiom : int {
    unspecified = -1,
    phone = 0,
    pad = 1,
    tv = 2,
    carPlay = 3,
    mac = 5,
    vision = 6,
};

}  // namespace platform
