#include "platform/ui/BitmapImage.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

namespace platform::ui {

namespace {

struct Reader {
    std::string_view bytes;
    std::size_t at = 0;
};

cairo_status_t readChunk(void* closure, unsigned char* data, unsigned int length) {
    auto& reader = *static_cast<Reader*>(closure);
    if (reader.bytes.size() - reader.at < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, reader.bytes.data() + reader.at, length);
    reader.at += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

BitmapImage::BitmapImage(CairoSurface surface, double scale)
    : surface_(std::move(surface)), scale_(scale > 0 ? scale : 1) {}

Result<std::shared_ptr<const BitmapImage>, std::string> BitmapImage::fromPng(std::string_view bytes,
                                                                             double scale) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof kSignature ||
        std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        return std::string("not a PNG image");
    }
    Reader reader{bytes};
    CairoSurface surface(cairo_image_surface_create_from_png_stream(readChunk, &reader));
    const cairo_status_t status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        return std::string("cannot decode the PNG image: ") + cairo_status_to_string(status);
    }
    return std::static_pointer_cast<const BitmapImage>(fromSurface(std::move(surface), scale));
}

std::shared_ptr<const BitmapImage> BitmapImage::named(const platform::Bundle& bundle,
                                                      std::string_view name) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<const BitmapImage>> images;
    const auto key = std::make_pair(bundle.folder().string(), std::string(name));
    std::lock_guard lock(mutex);
    if (const auto found = images.find(key); found != images.end()) {
        return found->second;
    }
    std::shared_ptr<const BitmapImage> image;
    if (const auto path = bundle.imagePath(name)) {
        std::ifstream file(*path, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        auto decoded = fromPng(bytes.str(), 3);
        if (decoded.ok()) {
            image = decoded.value();
        }
    }
    images.emplace(key, image);
    return image;
}

std::shared_ptr<const BitmapImage> BitmapImage::fromSurface(CairoSurface surface, double scale) {
    return std::make_shared<const BitmapImage>(std::move(surface), scale);
}

int BitmapImage::pixelWidth() const {
    return cairo_image_surface_get_width(surface_.get());
}

int BitmapImage::pixelHeight() const {
    return cairo_image_surface_get_height(surface_.get());
}

Size BitmapImage::naturalSize(double) const {
    return {pixelWidth() / scale_, pixelHeight() / scale_};
}

void BitmapImage::draw(cairo_t* context, const Rect& frame, const ColorValue&) const {
    const int width = pixelWidth();
    const int height = pixelHeight();
    if (width <= 0 || height <= 0 || frame.width <= 0 || frame.height <= 0) {
        return;
    }
    cairo_save(context);
    cairo_rectangle(context, frame.x, frame.y, frame.width, frame.height);
    cairo_clip(context);
    cairo_translate(context, frame.x, frame.y);
    cairo_scale(context, frame.width / width, frame.height / height);
    cairo_set_source_surface(context, surface_.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_GOOD);
    cairo_paint(context);
    cairo_restore(context);
}

}  // namespace platform::ui
