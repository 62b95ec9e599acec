#pragma once

// A plain blue picture of a given size in pixels, as PNG bytes and as an image content decoded from
// them, for tests of what shows pictures (ads). Main thread or any thread; each call draws anew.

#include <memory>
#include <string>

#include "platform/ui/BitmapImage.h"
#include "platform/ui/Views.h"

namespace testsupport {

inline std::string bluePng(platform::ui::Size pixels) {
    namespace ui = platform::ui;
    const auto drawn = ui::Renderer::render(ui::color(ui::Color::blue()), pixels, {}, 1);
    const auto png = drawn.value().pngBytes().value();
    return std::string(png.begin(), png.end());
}

inline std::shared_ptr<const platform::ui::ImageContent> bluePicture(platform::ui::Size pixels) {
    return platform::ui::BitmapImage::fromPng(bluePng(pixels)).value();
}

}  // namespace testsupport
