// The symbols the settings screen and the share sheet draw: from the desktop's icon theme, and
// every one at the full strength of its tint.
#include "platform/ui/SymbolImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/ui/Views.h"

namespace platform::ui {
namespace {

TEST(SymbolImage, theKitsRowSymbolsDrawAtTheFullStrengthOfTheirTint) {
    struct Case {
        const char* name;
        SymbolImage::Source source;
    };
    const Case cases[] = {
        {"star", SymbolImage::Source::drawnGlyph},
        {"square.and.arrow.up", SymbolImage::Source::iconTheme},
        {"square.grid.2x2", SymbolImage::Source::iconTheme},
        {"ellipsis.message", SymbolImage::Source::iconTheme},
        {"chevron.right", SymbolImage::Source::iconTheme},
        {"link", SymbolImage::Source::iconTheme},
        {"doc.on.doc", SymbolImage::Source::iconTheme},
        {"envelope", SymbolImage::Source::iconTheme},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SymbolImage::named(c.name)->source(), c.source) << c.name;
        const auto drawn = Renderer::render(
            systemImage(c.name).resizable().frame(48, 48).foregroundColor(Color::black()), {48, 48},
            {}, 1);
        ASSERT_TRUE(drawn.ok());
        int strongest = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                strongest = std::max<int>(strongest, drawn.value().pixel(x, y).alpha);
            }
        }
        EXPECT_EQ(strongest, 255) << c.name << " is drawn faded";
    }
}

// The theme's location pin reaches the top of its square, where most icons leave a unit free: its
// round top must show whole, not cut flat where the other icons' margin would be.
TEST(SymbolImage, anIconThatReachesTheEdgeOfItsSquareIsDrawnWhole) {
    ASSERT_EQ(SymbolImage::named("location.fill")->source(), SymbolImage::Source::iconTheme);
    const auto drawn = Renderer::render(
        systemImage("location.fill").resizable().frame(64, 64).foregroundColor(Color::black()),
        {64, 64}, {}, 1);
    ASSERT_TRUE(drawn.ok());
    std::optional<int> firstRow;
    for (int y = 0; y < 64 && !firstRow; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (drawn.value().pixel(x, y).alpha > 0) {
                firstRow = y;
                break;
            }
        }
    }
    ASSERT_TRUE(firstRow);
    int inked = 0;
    for (int x = 0; x < 64; ++x) {
        inked += drawn.value().pixel(x, *firstRow).alpha > 0 ? 1 : 0;
    }
    // A flat cut through the pin's head is about 30 pixels wide; its rounded top, some 10.
    EXPECT_LT(inked, 16) << "the pin's top row is " << inked << " pixels wide at row " << *firstRow;
}

}  // namespace
}  // namespace platform::ui
