#pragma once

// The values a view reads from its surroundings. Layout starts from the one its caller gives and
// each environment modifier changes it for what lies inside. A value; any thread.

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/WidgetFamily.h"

namespace platform::ui {

struct Environment {
    WidgetFamily widgetFamily = WidgetFamily::systemSmall;
    Color foregroundColor = Color::primary();
    Font font = Font::body();
    // A weight that overrides the font's own.
    std::optional<FontWeight> fontWeight;
    // None: as many lines as the text needs.
    std::optional<int> lineLimit;
    double minimumScaleFactor = 1;
    TextAlignment multilineTextAlignment = TextAlignment::leading;
    // How far the unsafe areas (a status bar, a home indicator) reach in from the canvas's edges:
    // the root is laid out inside them, and views that ignore the safe area reach out into them.
    EdgeInsets safeAreaInsets;
    // Pixels per point of the screen the tree is drawn for: a divider is one pixel thick.
    double displayScale = 3;
};

}  // namespace platform::ui
