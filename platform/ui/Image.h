#pragma once

// A drawn view: an image in pixels, its pixels readable, writable as PNG. It owns its Cairo
// surface; move it, don't share it between threads while one writes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/foundation/Result.h"
#include "platform/ui/CairoHandles.h"
#include "platform/ui/RenderError.h"

namespace platform::ui {

class Image {
  public:
    // A pixel's colour with straight (not premultiplied) alpha.
    struct Pixel {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
        std::uint8_t alpha = 0;
    };

    // A clear image of that many pixels; an error when Cairo cannot make one.
    static Result<Image, RenderError> make(int width, int height);

    int width() const;
    int height() const;
    // The pixel in column `x` and row `y`, both from zero at the top leading corner. A pixel
    // outside the image is a programmer error.
    Pixel pixel(int x, int y) const;

    Result<std::vector<std::uint8_t>, RenderError> pngBytes() const;
    // Replaces `file` with the PNG in one step (a reader never sees a part of it); none when it
    // was written, else an error that names the file and the reason.
    [[nodiscard]] std::optional<RenderError> writePng(const std::filesystem::path& file) const;

    // For drawing into; the image keeps ownership.
    cairo_surface_t* surface() const { return surface_.get(); }

  private:
    explicit Image(CairoSurface surface);

    CairoSurface surface_;
};

}  // namespace platform::ui
