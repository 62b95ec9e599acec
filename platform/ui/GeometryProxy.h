#pragma once

// What a geometry reader's content learns of the room it was given: its size, where it lies in the
// canvas, and how far the unsafe areas (a status bar, a home indicator) reach in from the edges it
// touches. A plain value; any thread.

#include "platform/ui/EdgeInsets.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Size.h"

namespace platform::ui {

struct GeometryProxy {
    Size size;
    // In the canvas's points.
    Rect frame;
    EdgeInsets safeAreaInsets;
};

}  // namespace platform::ui
