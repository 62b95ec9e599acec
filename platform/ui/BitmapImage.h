#pragma once

// A picture decoded from its bytes, shown by an image view: drawn in its own colours, its natural
// size its pixels at `scale` pixels per point. Immutable once made; drawn on one thread at a time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Result.h"
#include "platform/ui/CairoHandles.h"
#include "platform/ui/ImageContent.h"

namespace platform::ui {

class BitmapImage final : public ImageContent {
  public:
    // A PNG file's bytes; an error that says why when they are not one.
    static Result<std::shared_ptr<const BitmapImage>, std::string> fromPng(std::string_view bytes,
                                                                           double scale = 1);
    // A JPEG file's bytes (grey or colour; CMYK is refused), likewise.
    static Result<std::shared_ptr<const BitmapImage>, std::string> fromJpeg(std::string_view bytes,
                                                                            double scale = 1);
    // A PNG or a JPEG, told apart by their first bytes, not by a file name or a content type.
    static Result<std::shared_ptr<const BitmapImage>, std::string> decode(std::string_view bytes,
                                                                          double scale = 1);
    // Pictures larger than this many pixels are refused rather than decoded.
    static constexpr long long kMaximumPixels = 64LL * 1024 * 1024;
    // The bundle's image of that name, drawn at three pixels per point; read once and kept. None
    // when the bundle has no such image or it does not decode.
    static std::shared_ptr<const BitmapImage> named(const platform::Bundle& bundle,
                                                    std::string_view name);
    // A picture made from pixels that a decoder produced, 4 bytes a pixel in Cairo's
    // premultiplied ARGB32.
    static std::shared_ptr<const BitmapImage> fromSurface(CairoSurface surface, double scale = 1);

    int pixelWidth() const;
    int pixelHeight() const;

    Size naturalSize(double fontSize) const override;
    void draw(cairo_t* context, const Rect& frame, const ColorValue& tint) const override;

    BitmapImage(CairoSurface surface, double scale);

  private:
    CairoSurface surface_;
    double scale_;
};

}  // namespace platform::ui
