#pragma once

#include <optional>

#include "platform/foundation/ColorValue.h"

namespace platform::system {

// The look of a navigation bar: its background and the colours of its titles. A colour that is
// none leaves the bar's default in place.
struct NavigationBarAppearance {
    // Nothing drawn behind the bar: no background material and no shadow line.
    bool transparentBackground = false;
    std::optional<ColorValue> backgroundColor;
    std::optional<ColorValue> titleTextColor;
    std::optional<ColorValue> largeTitleTextColor;

    // Starts over with a transparent background and no colours.
    void configureWithTransparentBackground() {
        *this = NavigationBarAppearance{};
        transparentBackground = true;
    }

    friend bool operator==(const NavigationBarAppearance&,
                           const NavigationBarAppearance&) = default;
};

}  // namespace platform::system
