#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/dispatch/MainQueue.h"

namespace platform {

// Stops a programmer error early: `what` runs only on the main thread, and here it did not. Safe to
// call on any thread.
inline void requireMainThread(std::string_view what) {
    if (!MainQueue::isMainThread()) {
        throw std::logic_error(std::string(what) + " runs only on the main thread");
    }
}

}  // namespace platform
