/*
 * Wraps a Cairo ARGB32 image surface. `make` creates it and turns a failed surface status into an
 * error, the readers take sizes and pixels from the surface's own memory, and `pngBytes` gathers
 * Cairo's PNG stream in memory so that `writePng` hands the whole encoding to `replaceFile` at
 * once.
 */
#include "platform/ui/Image.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/foundation/FileReplacement.h"

namespace platform::ui {

namespace {

// Cairo's PNG writer calls this once per chunk, in order; the closure is the vector that
// `pngBytes` passes.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Image::Image(CairoSurface surface) : surface_(std::move(surface)) {}

Result<Image, RenderError> Image::make(int width, int height) {
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    const cairo_status_t status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        return RenderError{"cannot make an image of " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels: " + cairo_status_to_string(status)};
    }
    return Image(std::move(surface));
}

int Image::width() const {
    return cairo_image_surface_get_width(surface_.get());
}

int Image::height() const {
    return cairo_image_surface_get_height(surface_.get());
}

Image::Pixel Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        throw std::out_of_range("pixel outside the image");
    }
    // Finishes pending drawing so that the memory read below reflects it.
    cairo_surface_flush(surface_.get());
    // Rows lie `stride` bytes apart. Each pixel is one native-order 32-bit word, with alpha in its
    // top byte and red, green and blue below it.
    const unsigned char* row =
        cairo_image_surface_get_data(surface_.get()) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_.get());
    std::uint32_t word = 0;
    std::memcpy(&word, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof word);
    const auto alpha = static_cast<std::uint8_t>(word >> 24);
    auto straight = [alpha](std::uint32_t premultiplied) {
        if (alpha == 0) {
            return std::uint8_t{0};
        }
        // Undoes premultiplication, rounding to nearest. A stored 64 at alpha 128 gives (64 × 255
        // + 64) / 128 = 128.
        return static_cast<std::uint8_t>((premultiplied * 255 + alpha / 2) / alpha);
    };
    return {straight((word >> 16) & 0xFFu), straight((word >> 8) & 0xFFu), straight(word & 0xFFu),
            alpha};
}

Result<std::vector<std::uint8_t>, RenderError> Image::pngBytes() const {
    std::vector<std::uint8_t> bytes;
    const cairo_status_t status =
        cairo_surface_write_to_png_stream(surface_.get(), appendBytes, &bytes);
    if (status != CAIRO_STATUS_SUCCESS) {
        return RenderError{std::string("cannot encode the PNG: ") + cairo_status_to_string(status)};
    }
    return bytes;
}

std::optional<RenderError> Image::writePng(const std::filesystem::path& file) const {
    auto bytes = pngBytes();
    // When encoding fails, nothing is written and Cairo's error is passed on.
    if (!bytes) {
        return bytes.error();
    }
    const auto& png = bytes.value();
    if (const auto error = replaceFile(
            file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
        return RenderError{"cannot write " + file.string() + ": " + error->message()};
    }
    return std::nullopt;
}

}  // namespace platform::ui
