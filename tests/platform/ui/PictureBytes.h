#pragma once

// Picture files made in the test: a PNG drawn by the renderer and a JPEG written by libjpeg, each
// red on its left half and blue on its right.

#include <jpeglib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/Views.h"

namespace platform::ui {

inline std::string redBluePng(int width, int height) {
    const View source =
        hstack(Alignment::center, 0,
               {color(Color(ColorValue{1, 0, 0, 1})), color(Color(ColorValue{0, 0, 1, 1}))});
    const auto picture = Renderer::render(source, {double(width), double(height)}, {}, 1);
    const auto png = picture.value().pngBytes();
    return std::string(png.value().begin(), png.value().end());
}

inline std::string redBlueJpeg(int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        const bool left = x < width / 2;
        row[3 * x] = left ? 255 : 0;
        row[3 * x + 1] = 0;
        row[3 * x + 2] = left ? 0 : 255;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

}  // namespace platform::ui
