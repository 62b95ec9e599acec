// The widget drawn as the host draws it: the definition's content in the family's size, read back
// pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "tests/support/PngSize.h"
#include "tests/widget/WidgetViewFixtures.h"
#include "widget/Provider.h"
#include "widget/TickerWidget.h"

namespace tallyra {
namespace {

using namespace tallyra::testing;

constexpr double kScale = 3;

struct Drawn {
    ui::LaidOutView root;
    ui::Image image;
};

// Lays the view out and draws exactly that layout, so that frames can find pixels.
Drawn draw(const ui::View& view, WidgetFamily family) {
    ui::LaidOutView root =
        ui::layoutView(view, platform::displaySize(family), environmentFor(family));
    auto image = ui::Renderer::render(root, platform::displaySize(family), kScale);
    if (!image) {
        ADD_FAILURE() << image.error().message;
        return {std::move(root), std::move(ui::Image::make(1, 1).value())};
    }
    return {std::move(root), std::move(image).value()};
}

Drawn drawWidget(const SimpleEntry& entry, WidgetFamily family) {
    return draw(TickerWidget().body().content(entry, family), family);
}

ui::Image::Pixel pixelAt(const ui::Image& image, double x, double y) {
    return image.pixel(static_cast<int>(x * kScale), static_cast<int>(y * kScale));
}

TEST(WidgetRender, pngHasTheFamilySizeTimesTheScale) {
    struct Case {
        WidgetFamily family;
        std::uint32_t width;
        std::uint32_t height;
    };
    const Case cases[] = {{WidgetFamily::systemSmall, 510, 510},
                          {WidgetFamily::systemMedium, 1092, 510}};
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.family));
        const Drawn drawn = drawWidget(Provider().placeholder({}), c.family);
        const auto png = drawn.image.pngBytes();
        ASSERT_TRUE(png.ok());
        EXPECT_EQ(testsupport::pngSize(png.value()), std::make_pair(c.width, c.height));
    }
}

TEST(WidgetRender, containerBackgroundMakesTheWholeWidgetOpaque) {
    const SimpleEntry entry = entryWith({});
    for (const WidgetFamily family : kFamilies) {
        SCOPED_TRACE(nameOf(family));
        const ui::Size widget = platform::displaySize(family);
        // The view alone lets the gradient's light tint through.
        const Drawn bare = draw(TickerWidgetView(entry, family).body(), family);
        EXPECT_LT(pixelAt(bare.image, 1, 1).alpha, 255);

        const Drawn drawn = drawWidget(entry, family);
        for (const auto& [x, y] :
             {std::pair{1.0, 1.0}, std::pair{widget.width - 1, 1.0},
              std::pair{1.0, widget.height - 1}, std::pair{widget.width - 1, widget.height - 1}}) {
            EXPECT_EQ(pixelAt(drawn.image, x, y).alpha, 255) << x << ", " << y;
        }
    }
}

// The bundle's "wslave" is #F8FAFC.
TEST(WidgetRender, cardIsFilledWithTheWslaveColour) {
    for (const WidgetFamily family : kFamilies) {
        SCOPED_TRACE(nameOf(family));
        const Drawn drawn = drawWidget(Provider().placeholder({}), family);
        const auto cards = cardsOf(drawn.root);
        ASSERT_EQ(cards.size(), 3u);
        // Between the card's edge and its label, half way down.
        const ui::Rect card = cards[1]->frame;
        const ui::Image::Pixel inside = pixelAt(drawn.image, card.x + 4, card.midY());
        EXPECT_NEAR(inside.red, 248, 2);
        EXPECT_NEAR(inside.green, 250, 2);
        EXPECT_NEAR(inside.blue, 252, 2);
        // Beside the card lies the tinted background, not the card's colour.
        const ui::Image::Pixel outside = pixelAt(drawn.image, card.x - 3, card.midY());
        EXPECT_GT(std::abs(int{outside.red} - int{inside.red}) +
                      std::abs(int{outside.blue} - int{inside.blue}),
                  6);
    }
}

TEST(WidgetRender, flagIsDrawnInColour) {
    for (const WidgetFamily family : kFamilies) {
        SCOPED_TRACE(nameOf(family));
        const Drawn drawn = drawWidget(entryWith({kEuro}), family);
        const ui::LaidOutView* flag = drawn.root.findText(kEuroFlag);
        ASSERT_NE(flag, nullptr);
        bool colourful = false;
        const ui::Rect frame = flag->frame;
        for (double y = frame.minY(); y < frame.maxY() && !colourful; y += 1.0 / kScale) {
            for (double x = frame.minX(); x < frame.maxX() && !colourful; x += 1.0 / kScale) {
                const ui::Image::Pixel p = pixelAt(drawn.image, x, y);
                const int spread =
                    std::max({p.red, p.green, p.blue}) - std::min({p.red, p.green, p.blue});
                colourful = spread > 100;
            }
        }
        EXPECT_TRUE(colourful);
    }
}

}  // namespace
}  // namespace tallyra
