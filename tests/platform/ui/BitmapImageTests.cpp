// Pictures decoded from PNG bytes and drawn by image views.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/BitmapImage.h"
#include "platform/ui/Views.h"

namespace platform::ui {
namespace {

TEST(BitmapImage, aPngIsDrawnStretchedToItsFrameInItsOwnColours) {
    // A 4 x 2 picture: red on the left half, blue on the right.
    const View source =
        hstack(Alignment::center, 0,
               {color(Color(ColorValue{1, 0, 0, 1})), color(Color(ColorValue{0, 0, 1, 1}))});
    const auto picture = Renderer::render(source, {4, 2}, {}, 1);
    ASSERT_TRUE(picture.ok());
    const auto png = picture.value().pngBytes();
    ASSERT_TRUE(png.ok());
    const auto decoded =
        BitmapImage::fromPng(std::string(png.value().begin(), png.value().end()), 2);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded.value()->naturalSize(17), (Size{2, 1}));

    const View shown =
        image(decoded.value(), "flag").resizable().frame(40, 20).foregroundColor(Color::white());
    const auto drawn = Renderer::render(shown, {40, 20}, {}, 1);
    ASSERT_TRUE(drawn.ok());
    EXPECT_EQ(drawn.value().pixel(5, 10).red, 255);
    EXPECT_EQ(drawn.value().pixel(5, 10).blue, 0);
    EXPECT_EQ(drawn.value().pixel(35, 10).blue, 255);
    EXPECT_EQ(drawn.value().pixel(35, 10).red, 0);
}

TEST(BitmapImage, bytesThatAreNoPngAreRefusedWithAReason) {
    for (const std::string& bytes :
         {std::string(), std::string("GIF89a"), std::string("\x89PNG\r\n\x1a\n", 8) + "garbage"}) {
        const auto decoded = BitmapImage::fromPng(bytes);
        ASSERT_FALSE(decoded.ok());
        EXPECT_FALSE(decoded.error().empty());
    }
}

}  // namespace
}  // namespace platform::ui
