#pragma once

// Why a window could not be opened: no display to show it on, a scale that makes no window, or
// what SDL said. A plain value; any thread.

#include <string>

namespace platform::ui {

struct WindowError {
    std::string message;
};

}  // namespace platform::ui
