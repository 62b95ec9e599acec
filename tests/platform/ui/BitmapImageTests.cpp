// Pictures decoded from PNG bytes and drawn by image views.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/BitmapImage.h"
#include "platform/ui/Views.h"
#include "tests/platform/ui/PictureBytes.h"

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

TEST(BitmapImage, pngAndJpegAreToldApartByTheirBytesAndDrawnInTheirColours) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c : {Case{"png", redBluePng(16, 8)}, Case{"jpeg", redBlueJpeg(16, 8)}}) {
        const auto decoded = BitmapImage::decode(c.bytes);
        ASSERT_TRUE(decoded.ok()) << c.name << ": " << decoded.error();
        EXPECT_EQ(decoded.value()->pixelWidth(), 16) << c.name;
        EXPECT_EQ(decoded.value()->pixelHeight(), 8) << c.name;
        const auto drawn =
            Renderer::render(image(decoded.value(), c.name).resizable(), {16, 8}, {}, 1);
        ASSERT_TRUE(drawn.ok());
        // JPEG is lossy: near the colours, away from the edge between them.
        const Image::Pixel left = drawn.value().pixel(3, 4);
        const Image::Pixel right = drawn.value().pixel(12, 4);
        EXPECT_GT(left.red, 230) << c.name;
        EXPECT_LT(left.blue, 30) << c.name;
        EXPECT_GT(right.blue, 230) << c.name;
        EXPECT_LT(right.red, 30) << c.name;
        EXPECT_EQ(left.alpha, 255) << c.name;
    }
}

TEST(BitmapImage, bytesThatAreNoPictureOrTooLargeAreRefusedWithAReason) {
    // A PNG header that claims 100000 x 100000 pixels, and nothing after it.
    std::string huge = redBluePng(2, 2).substr(0, 33);
    huge.replace(16, 8, std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8));
    struct Case {
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"", "neither a PNG nor a JPEG image"},
        {"GIF89a", "neither a PNG nor a JPEG image"},
        {std::string("\xff\xd8\xff", 3) + "garbage", "cannot decode the JPEG image"},
        {huge, "100000x100000 pixels is too large"},
    };
    for (const Case& c : cases) {
        const auto decoded = BitmapImage::decode(c.bytes);
        ASSERT_FALSE(decoded.ok()) << c.reason;
        EXPECT_NE(decoded.error().find(c.reason), std::string::npos) << decoded.error();
    }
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
