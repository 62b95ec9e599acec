#pragma once

#include <string>

namespace platform::system {

// One notification as its observers receive it: its name and the object that posted it.
struct Notification {
    std::string name;
    // Identifies the sender; never dereferenced by the centre. Null when the poster named none.
    const void* object = nullptr;
};

}  // namespace platform::system
