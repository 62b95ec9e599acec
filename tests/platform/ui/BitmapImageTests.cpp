// Pictures decoded from PNG bytes and drawn by image views.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/BitmapImage.h"
#include "platform/ui/Views.h"
#include "tests/platform/ui/PictureBytes.h"

namespace platform::ui {
namespace {

TEST(BitmapImage, aPngIsDrawnStretchedToItsFrameInItsOwnColours) {
    // A 4 x 2 picture: red on the left half, blue on the right.
    const auto decoded = BitmapImage::fromPng(redBluePng(4, 2), 2);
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
    using Decoder =
        Result<std::shared_ptr<const BitmapImage>, std::string> (*)(std::string_view, double);
    struct Case {
        const char* name;
        Decoder decoder;
        std::string bytes;
        // Empty where any reason will do, as long as there is one.
        const char* reason;
    };
    const Case cases[] = {
        {"nothing", BitmapImage::decode, "", "neither a PNG nor a JPEG image"},
        {"a GIF", BitmapImage::decode, "GIF89a", "neither a PNG nor a JPEG image"},
        {"a broken JPEG", BitmapImage::decode, std::string("\xff\xd8\xff", 3) + "garbage",
         "cannot decode the JPEG image"},
        {"too large", BitmapImage::decode, huge, "100000x100000 pixels is too large"},
        {"nothing as PNG", BitmapImage::fromPng, "", ""},
        {"a GIF as PNG", BitmapImage::fromPng, "GIF89a", ""},
        {"a broken PNG", BitmapImage::fromPng, std::string("\x89PNG\r\n\x1a\n", 8) + "garbage", ""},
    };
    for (const Case& c : cases) {
        const auto decoded = c.decoder(c.bytes, 1);
        ASSERT_FALSE(decoded.ok()) << c.name;
        EXPECT_FALSE(decoded.error().empty()) << c.name;
        EXPECT_NE(decoded.error().find(c.reason), std::string::npos)
            << c.name << ": " << decoded.error();
    }
}

}  // namespace
}  // namespace platform::ui
