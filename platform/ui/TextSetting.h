#pragma once

// How a text is set: the text in a font, how many lines it may take (none: as many as it needs),
// the width it may take (none: its natural width) and whether it ends in an ellipsis when it
// overflows. Layout chooses it, the renderer sets the text again from it. A plain value; any
// thread.

#include <optional>
#include <string>

#include "platform/ui/FontWeight.h"
#include "platform/ui/TextAlignment.h"

namespace platform::ui {

struct TextSetting {
    std::string string;
    double fontSize = 17;
    FontWeight weight = FontWeight::regular;
    std::optional<int> lineLimit;
    std::optional<double> width;
    bool ellipsize = false;
    // How lines of several line up; it changes no size.
    TextAlignment alignment = TextAlignment::leading;
};

}  // namespace platform::ui
