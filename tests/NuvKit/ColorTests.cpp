// The kit's palette and colours from hexadecimal texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "NuvKit/Color.h"
#include "platform/foundation/Bundle.h"

namespace NuvKit {
namespace {

struct Channels {
    int red;
    int green;
    int blue;
    int alpha;
    friend bool operator==(const Channels&, const Channels&) = default;
};

Channels channelsOf(const platform::ui::Color& color) {
    const platform::ColorValue value = color.resolve();
    auto channel = [](double component) { return static_cast<int>(std::lround(component * 255)); };
    return {channel(value.red), channel(value.green), channel(value.blue), channel(value.alpha)};
}

std::ostream& operator<<(std::ostream& out, const Channels& c) {
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ", " << c.alpha << ")";
}

TEST(ColorHex, readsEachLengthAsItsRowSaysAndAnyOtherLengthAsTheFallback) {
    struct Case {
        const char* text;
        Channels expected;
    };
    const Case cases[] = {
        {"#FFF", {255, 255, 255, 255}},
        {"FFF", {255, 255, 255, 255}},
        {"FA0", {255, 170, 0, 255}},
        {"#FF8800", {255, 136, 0, 255}},
        {"#3B82F6", {59, 130, 246, 255}},
        {"80FF0000", {255, 0, 0, 128}},
        // Eight characters, read as alpha first: transparent white.
        {"0xFFFFFF", {255, 255, 255, 0}},
        {"12345", {1, 1, 0, 1}},
        {"xyz", {0, 0, 0, 255}},
        // The inner blank stays: six characters, of which only "12" is read.
        {"12 456", {0, 0, 18, 255}},
        {"", {1, 1, 0, 1}},
        // What is not a letter, mark or digit goes at both ends only.
        {"  #ff8800;\n", {255, 136, 0, 255}},
        {"(abc)", {170, 187, 204, 255}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(channelsOf(Color::hex(c.text)), c.expected) << '"' << c.text << '"';
    }
}

TEST(ColorPalette, namedColoursComeFromTheMainBundlesCatalogueAndAMissingOneIsClear) {
    platform::Bundle::setMainName("NuvKitGallery");
    EXPECT_EQ(channelsOf(Color::tint()), (Channels{37, 99, 235, 255}));
    EXPECT_EQ(channelsOf(Color::sub()), (Channels{234, 88, 12, 255}));
    EXPECT_EQ(Color::main().name(), "main");
    EXPECT_EQ(Color::shadowColor().name(), "shadowColor");
    platform::Bundle::setMainName("TallyraWidget");
    EXPECT_EQ(channelsOf(Color::tint()), (Channels{0, 0, 0, 0}));
}

}  // namespace
}  // namespace NuvKit
