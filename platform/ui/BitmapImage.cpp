/*
 * Decodes PNG and JPEG bytes into Cairo image surfaces and draws them stretched into a frame. PNG
 * bytes are fed to Cairo's stream reader through an in-memory cursor. JPEG bytes go through
 * libjpeg, which writes rows straight into a new surface; its fatal errors return through
 * setjmp/longjmp. Both formats refuse a picture over kMaximumPixels before its pixels are
 * allocated, and both hand the surface to fromSurface. Bundle images are decoded once as PNG and
 * cached under a mutex, failures included.
 */
#include "platform/ui/BitmapImage.h"

#include <jpeglib.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

namespace platform::ui {

namespace {

// A cursor over the whole input; `at` counts the bytes already handed to Cairo.
struct Reader {
    std::string_view bytes;
    std::size_t at = 0;
};

cairo_status_t readChunk(void* closure, unsigned char* data, unsigned int length) {
    auto& reader = *static_cast<Reader*>(closure);
    // `at` only grows by `length` after this check passes, so it never passes the end and the
    // subtraction cannot wrap; asking for 10 bytes with 4 left fails the read.
    if (reader.bytes.size() - reader.at < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, reader.bytes.data() + reader.at, length);
    reader.at += length;
    return CAIRO_STATUS_SUCCESS;
}

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char kJpegSignature[] = {0xff, 0xd8, 0xff};

// False when the input is shorter than the signature, so empty input matches no format.
bool startsWith(std::string_view bytes, const unsigned char* signature, std::size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

// libjpeg reports a fatal error by calling `error_exit`, which must not return: it jumps back to
// the decoder with the library's message.
struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFailed(j_common_ptr info) {
    // The cast holds because `manager` is the first member of JpegFailure and `info->err` was set
    // to point at it in decodeJpeg.
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    (*info->err->format_message)(info, failure->message);
    // Lands in decodeJpeg's setjmp with a nonzero value, which takes the cleanup branch.
    std::longjmp(failure->jump, 1);
}

// Warnings about damaged data go nowhere: what can be decoded is shown.
void jpegQuiet(j_common_ptr) {}

// Cairo keeps a pixel as one native 32-bit ARGB word; libjpeg writes it byte by byte.
constexpr J_COLOR_SPACE kCairoByteOrder =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// Decodes into a new Cairo surface, or names the failure in `failure->message`. Only plain values
// live in this frame, for a failure jumps out of libjpeg back into it.
cairo_surface_t* decodeJpeg(std::string_view bytes, JpegFailure* failure) {
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&failure->manager);
    failure->manager.error_exit = jpegFailed;
    failure->manager.output_message = jpegQuiet;
    failure->message[0] = '\0';
    // Volatile so that the surface assigned after setjmp is still seen correctly once longjmp
    // returns here.
    cairo_surface_t* volatile surface = nullptr;
    if (setjmp(failure->jump) != 0) {
        jpeg_destroy_decompress(&info);
        if (surface != nullptr) {
            cairo_surface_destroy(surface);
        }
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Widened before multiplying so two large 32-bit sides cannot overflow; 9000x8000 is
    // 72,000,000, over 67,108,864, and is refused before decompression starts.
    if (static_cast<long long>(info.image_width) * info.image_height >
        BitmapImage::kMaximumPixels) {
        std::snprintf(failure->message, sizeof failure->message, "%ux%u pixels is too large",
                      info.image_width, info.image_height);
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    // Makes libjpeg write each pixel's bytes in the order that forms Cairo's native 32-bit ARGB
    // word.
    info.out_color_space = kCairoByteOrder;
    jpeg_start_decompress(&info);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(info.output_width),
                                         static_cast<int>(info.output_height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        std::snprintf(failure->message, sizeof failure->message, "%s",
                      cairo_status_to_string(cairo_surface_status(surface)));
        cairo_surface_destroy(surface);
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    // Pending drawing is flushed before the pixel memory is written directly; mark_dirty after the
    // loop tells Cairo the memory changed.
    cairo_surface_flush(surface);
    unsigned char* const data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    while (info.output_scanline < info.output_height) {
        // Rows start at scanline times stride, because Cairo's stride can be wider than four bytes
        // per pixel.
        JSAMPROW row = data + static_cast<std::size_t>(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

// A zero or negative scale becomes 1, so naturalSize never divides by zero or flips sign.
BitmapImage::BitmapImage(CairoSurface surface, double scale)
    : surface_(std::move(surface)), scale_(scale > 0 ? scale : 1) {}

Result<std::shared_ptr<const BitmapImage>, std::string> BitmapImage::fromPng(std::string_view bytes,
                                                                             double scale) {
    if (!startsWith(bytes, kPngSignature, sizeof kPngSignature)) {
        return std::string("not a PNG image");
    }
    // The header chunk comes first and names the size; a picture too large is refused before
    // anything is allocated for it.
    if (bytes.size() >= 24 && bytes.substr(12, 4) == "IHDR") {
        auto word = [&bytes](std::size_t at) {
            long long value = 0;
            for (std::size_t i = 0; i < 4; ++i) {
                // Assembles a 4-byte big-endian word, e.g. bytes 00 00 01 00 give 256.
                value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
            }
            return value;
        };
        // 10000x10000 is 100,000,000 pixels, over 67,108,864, so it is refused.
        if (word(16) * word(20) > kMaximumPixels) {
            return std::string("cannot decode the PNG image: ") + std::to_string(word(16)) + "x" +
                   std::to_string(word(20)) + " pixels is too large";
        }
    }
    Reader reader{bytes};
    // Cairo reports failure through the surface's status rather than a null pointer, hence the
    // check that follows.
    CairoSurface surface(cairo_image_surface_create_from_png_stream(readChunk, &reader));
    const cairo_status_t status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        return std::string("cannot decode the PNG image: ") + cairo_status_to_string(status);
    }
    return std::static_pointer_cast<const BitmapImage>(fromSurface(std::move(surface), scale));
}

Result<std::shared_ptr<const BitmapImage>, std::string> BitmapImage::fromJpeg(
    std::string_view bytes, double scale) {
    if (!startsWith(bytes, kJpegSignature, sizeof kJpegSignature)) {
        return std::string("not a JPEG image");
    }
    // Kept in this frame so the message written during decoding outlives decodeJpeg.
    JpegFailure failure;
    CairoSurface surface(decodeJpeg(bytes, &failure));
    if (!surface) {
        return std::string("cannot decode the JPEG image: ") + failure.message;
    }
    return std::static_pointer_cast<const BitmapImage>(fromSurface(std::move(surface), scale));
}

Result<std::shared_ptr<const BitmapImage>, std::string> BitmapImage::decode(std::string_view bytes,
                                                                            double scale) {
    if (startsWith(bytes, kPngSignature, sizeof kPngSignature)) {
        return fromPng(bytes, scale);
    }
    if (startsWith(bytes, kJpegSignature, sizeof kJpegSignature)) {
        return fromJpeg(bytes, scale);
    }
    return std::string("neither a PNG nor a JPEG image");
}

std::shared_ptr<const BitmapImage> BitmapImage::named(const platform::Bundle& bundle,
                                                      std::string_view name) {
    // One cache for all bundles; the key pairs the bundle's folder with the name, so the same name
    // in two bundles is cached separately.
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<const BitmapImage>> images;
    const auto key = std::make_pair(bundle.folder().string(), std::string(name));
    // The lock is held through reading and decoding, so a second caller waits for the first image
    // to finish.
    std::lock_guard lock(mutex);
    if (const auto found = images.find(key); found != images.end()) {
        return found->second;
    }
    std::shared_ptr<const BitmapImage> image;
    if (const auto path = bundle.imagePath(name)) {
        std::ifstream file(*path, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        // Only PNG is tried here, at three pixels per point.
        auto decoded = fromPng(bytes.str(), 3);
        if (decoded.ok()) {
            image = decoded.value();
        }
    }
    // A null result is cached as well, so a missing or undecodable image is never read again.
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

// The font size plays no part; the size comes from the pixels alone.
Size BitmapImage::naturalSize(double) const {
    return {pixelWidth() / scale_, pixelHeight() / scale_};
}

void BitmapImage::draw(cairo_t* context, const Rect& frame, const ColorValue&) const {
    const int width = pixelWidth();
    const int height = pixelHeight();
    // Nothing is drawn for an empty picture or an empty frame, which also keeps the scale below
    // from dividing by zero.
    if (width <= 0 || height <= 0 || frame.width <= 0 || frame.height <= 0) {
        return;
    }
    cairo_save(context);
    cairo_rectangle(context, frame.x, frame.y, frame.width, frame.height);
    cairo_clip(context);
    cairo_translate(context, frame.x, frame.y);
    // Stretches the pixel grid onto the frame on each axis independently; a 300x150 picture in a
    // 100x50 frame is scaled by a third, while a 100x100 frame would distort it.
    cairo_scale(context, frame.width / width, frame.height / height);
    cairo_set_source_surface(context, surface_.get(), 0, 0);
    // The filter is set on the source pattern just installed, which cairo_restore later discards.
    cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_GOOD);
    cairo_paint(context);
    cairo_restore(context);
}

}  // namespace platform::ui
