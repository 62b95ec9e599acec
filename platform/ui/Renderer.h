#pragma once

// Draws a laid-out view with Cairo and Pango into an image of the canvas's size times `scale`
// pixels (a 364 x 170 point canvas at scale 3 is 1092 x 510 pixels). A widget's container
// background fills the whole canvas under the view, as the widget host paints it; whatever lies
// outside the canvas is cut off. Call on any thread; a call uses the calling thread's Pango font
// map and shares nothing. The image belongs to the caller.

#include <optional>

#include "platform/foundation/Result.h"
#include "platform/ui/Environment.h"
#include "platform/ui/Image.h"
#include "platform/ui/LaidOutView.h"
#include "platform/ui/RenderError.h"
#include "platform/ui/Size.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Renderer {
  public:
    static constexpr double defaultScale = 3;

    // `root` laid out by `layoutView` in a canvas of `canvas` points.
    static Result<Image, RenderError> render(const LaidOutView& root, Size canvas,
                                             double scale = defaultScale);
    // The same into `image`, cleared first, when it has the canvas's pixel size (a host that draws
    // frame after frame keeps one image); into a new image otherwise. Gives the image drawn into.
    static Result<Image*, RenderError> renderInto(const LaidOutView& root, Size canvas,
                                                  double scale, std::optional<Image>& image);
    // Lays `view` out in the canvas, then draws it.
    static Result<Image, RenderError> render(const View& view, Size canvas,
                                             const Environment& environment = {},
                                             double scale = defaultScale);
};

}  // namespace platform::ui
