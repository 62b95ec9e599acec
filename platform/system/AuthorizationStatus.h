#pragma once

#include <cstdint>

namespace platform::system {

// The app's permission to use the device's location, with the phone's raw values. The type holds
// any 32-bit value, so that a status the platform does not name (a newer system's) still reads as
// itself: `static_cast<AuthorizationStatus>(7)`.
enum class AuthorizationStatus : std::int32_t {
    notDetermined = 0,     // the user has not been asked yet
    restricted = 1,        // location is not available to the app, and the user cannot change that
    denied = 2,            // the user said no
    authorizedAlways = 3,  // the app may use the location at any time
    authorizedWhenInUse = 4,  // the app may use the location while it is in use
};

constexpr std::int32_t rawValue(AuthorizationStatus status) {
    return static_cast<std::int32_t>(status);
}

}  // namespace platform::system
