#pragma once

// What an image view shows: a system symbol or a picture. It knows its natural size and draws
// itself into a rectangle; a template image (every symbol) is drawn as a mask in the foreground
// colour, a picture in its own colours. Made on any thread, immutable afterwards, drawn on the
// thread that renders (one thread at a time per image).

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/foundation/ColorValue.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Size.h"

namespace platform::ui {

class ImageContent {
  public:
    virtual ~ImageContent() = default;

    // Its size in points when nothing resizes it; a symbol follows the font size it is set in.
    virtual Size naturalSize(double fontSize) const = 0;
    // Draws into `frame`, stretched to it; a template in `tint`.
    virtual void draw(cairo_t* context, const Rect& frame, const ColorValue& tint) const = 0;
};

}  // namespace platform::ui
