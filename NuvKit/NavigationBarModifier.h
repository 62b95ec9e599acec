#pragma once

// Paints a band of a colour behind the navigation bar, the height of the top safe area and
// reaching up into it, over the content; and sets the application-wide navigation-bar look
// (transparent background, titles and buttons in the kit's text colour) each time it is made.
// `navigationBarColor` applies it. Made and drawn on the main thread.

#include <optional>

#include "platform/foundation/ColorValue.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace NuvKit {

struct NavigationBarModifier {
    // Sets the application-wide look, then keeps the colour; none paints nothing visible.
    explicit NavigationBarModifier(std::optional<platform::ColorValue> backgroundColor);

    platform::ui::View body(platform::ui::View content) const;

    std::optional<platform::ColorValue> backgroundColor;
};

// `view` under a band of `color` behind its navigation bar.
platform::ui::View navigationBarColor(const platform::ui::View& view,
                                      const platform::ui::Color& color);

// `view` with the kit's drop shadow: the shadow colour at 30 %, blurred 4 points, 8 points down.
platform::ui::View defaultShadow(const platform::ui::View& view);

}  // namespace NuvKit
