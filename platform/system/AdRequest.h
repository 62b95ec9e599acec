#pragma once

namespace platform::system {

// What a load asks the ad service for beyond the ad unit: nothing yet. The kit's wrappers load with
// an empty request; the type is there so that targeting can be added without changing every call.
// A plain value; any thread.
struct AdRequest {};

}  // namespace platform::system
