#pragma once

namespace NuvKit {

// The permissions the kit checks and asks the user for: to use the device's location, and to
// reach devices on the local network. Equal when their cases are; hashable with `std::hash`.
enum class PermissionType {
    location,
    localNetwork,
};

}  // namespace NuvKit
