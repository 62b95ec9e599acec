#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/UserInterfaceIdiom.h"

namespace platform::system {

// The device the application runs on, as far as the interface cares: its idiom. A desktop has no
// idiom of its own, so it is a phone unless the host says otherwise, with `setUserInterfaceIdiom`
// or with the environment variable NUVKIT_DEVICE_IDIOM (one of unspecified, phone, pad, tv,
// carPlay, mac, vision, in any case), read once, on first use. A value that is none of those counts
// as phone and is reported on standard error.
//
// Threads: every member is safe on any thread.
class Device {
  public:
    static UserInterfaceIdiom userInterfaceIdiom();
    // Overrides the environment from now on.
    static void setUserInterfaceIdiom(UserInterfaceIdiom idiom);

    // The idiom of that name (as above, in any case); none for any other text.
    static std::optional<UserInterfaceIdiom> idiomNamed(std::string_view name);

    // The idiom for the variable's value (null when unset: phone), and the line to report when
    // the value names no idiom (empty otherwise).
    struct EnvironmentIdiom {
        UserInterfaceIdiom idiom;
        std::string complaint;
    };
    static EnvironmentIdiom idiomFromEnvironment(const char* value);
};

}  // namespace platform::system
