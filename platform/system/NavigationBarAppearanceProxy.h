#pragma once

#include <optional>

#include "platform/foundation/ColorValue.h"
#include "platform/system/NavigationBarAppearance.h"

namespace platform::system {

// The application-wide settings that every navigation bar takes when it is made: the appearance
// for each bar height and the tint of its buttons. The compact and scroll-edge appearances fall
// back to the standard one when they are none.
//
// Threads: main thread only, like the views that read it. `shared()` lives until the process ends;
// assigning a default-made proxy to it puts every setting back.
struct NavigationBarAppearanceProxy {
    NavigationBarAppearance standardAppearance;
    std::optional<NavigationBarAppearance> compactAppearance;
    std::optional<NavigationBarAppearance> scrollEdgeAppearance;
    std::optional<ColorValue> tintColor;

    static NavigationBarAppearanceProxy& shared();

    friend bool operator==(const NavigationBarAppearanceProxy&,
                           const NavigationBarAppearanceProxy&) = default;
};

}  // namespace platform::system
