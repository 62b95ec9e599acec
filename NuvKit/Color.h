#pragma once

// The kit's palette: nine named colours that the host app's main bundle supplies in its asset
// catalogue ("main", "slave", "text", ...), and colours made from hexadecimal texts. Each named
// colour is made once, on first use, on any thread; it looks its value up in the main bundle when
// a view is laid out, so a host that lacks one draws it clear.

#include <string_view>

#include "platform/ui/Color.h"

namespace NuvKit {

struct Color {
    Color() = delete;

    static const platform::ui::Color& main();
    static const platform::ui::Color& slave();
    static const platform::ui::Color& text();
    static const platform::ui::Color& textLight();
    static const platform::ui::Color& textInverse();
    static const platform::ui::Color& tint();
    static const platform::ui::Color& line();
    static const platform::ui::Color& shadowColor();
    static const platform::ui::Color& sub();

    // A colour from a text such as "#FFAA00", "FA0" or "80FF0000" (alpha first). Never fails: a
    // text of any length other than 3, 6 or 8 characters gives an almost invisible
    // (1, 1, 0) / 255 at opacity 1 / 255, and a text without hexadecimal digits reads as 0.
    static platform::ui::Color hex(std::string_view text);
};

}  // namespace NuvKit
