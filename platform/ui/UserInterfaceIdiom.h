#pragma once

// The kind of device the interface is laid out for, with the phone system's raw values. A plain
// value; any thread.

namespace platform::ui {

enum class UserInterfaceIdiom : int {
    unspecified = -1,
    phone = 0,
    pad = 1,
    tv = 2,
    carPlay = 3,
    mac = 5,
    vision = 6,
};

}  // namespace platform::ui
