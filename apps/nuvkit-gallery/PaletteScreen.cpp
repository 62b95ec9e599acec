// The kit's nine named colours as the gallery's catalogue gives them, colours read from hex texts,
// the default shadow, and the band behind the navigation bar.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "NuvKit/Color.h"
#include "NuvKit/ContinuousCorners.h"
#include "NuvKit/NavigationBarModifier.h"
#include "apps/nuvkit-gallery/GalleryScreens.h"
#include "platform/ui/Views.h"

namespace nuvkit::gallery {

namespace {

namespace ui = platform::ui;
using NuvKit::Color;

// Each component is scaled by 255 and rounded, so 0.5 becomes 128 and "80". The suffix is written
// at offset 7, just past "#RRGGBB", over its terminator. An alpha of 0.5 gives channel 128, not
// 255, so the text ends " 50%". An alpha of 0.999 rounds to 255 and shows no suffix.
std::string hexOf(const ui::Color& color) {
    const platform::ColorValue value = color.resolve();
    auto channel = [](double component) { return static_cast<int>(std::lround(component * 255)); };
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(value.red), channel(value.green),
                  channel(value.blue));
    if (channel(value.alpha) != 255) {
        std::snprintf(text + 7, sizeof text - 7, " %d%%",
                      static_cast<int>(std::lround(value.alpha * 100)));
    }
    return text;
}

// One row: a 28-point dot of the colour with a 1-point ring in the line colour behind it, the
// name, a spacer, and the hex text read back from the colour on the trailing edge.
ui::View swatch(const ui::Color& color, std::string name) {
    return ui::hstack(
        ui::Alignment::center, 12,
        {ui::circle().fill(color).frame(28, 28).background(ui::circle().stroke(Color::line(), 1)),
         ui::text(std::move(name)).font(ui::Font::body()).foregroundColor(Color::text()),
         ui::spacer(),
         ui::text(hexOf(color)).font(ui::Font::callout()).foregroundColor(Color::textLight())});
}

}  // namespace

ui::View paletteScreen(GalleryContext&) {
    // The order here is the order of the rows on the card.
    const std::pair<const char*, const ui::Color&> named[] = {
        {"main", Color::main()},
        {"slave", Color::slave()},
        {"text", Color::text()},
        {"textLight", Color::textLight()},
        {"textInverse", Color::textInverse()},
        {"tint", Color::tint()},
        {"line", Color::line()},
        {"shadowColor", Color::shadowColor()},
        {"sub", Color::sub()},
    };
    std::vector<ui::View> rows;
    for (const auto& [name, color] : named) {
        rows.push_back(swatch(color, name));
    }
    std::vector<ui::View> hexRows;
    // Six-digit, three-digit and eight-digit texts, plus one with a space. Each row shows its
    // label beside the value that hexOf reads back from what Color::hex made of it.
    for (const char* hex : {"#FF8800", "FA0", "80FF0000", "12 456"}) {
        hexRows.push_back(swatch(Color::hex(hex), std::string("hex \"") + hex + "\""));
    }
    // Both cards share one style. The content is padded, backed by the slave colour and clipped to
    // 14-point continuous corners, and the shadow is applied last, to the already clipped card.
    const auto card = [](std::vector<ui::View> cardRows) {
        return NuvKit::defaultShadow(ui::vstack(ui::Alignment::leading, 10, std::move(cardRows))
                                         .padding()
                                         .background(Color::slave())
                                         .clipShape(NuvKit::continuousCorners(14)));
    };
    // The frame with unbounded width and height lets the page fill the screen, so the main-colour
    // background, which ignores the safe area, reaches every edge.
    const ui::View page = ui::vstack(ui::Alignment::leading, 16,
                                     {pageTitle("Palette"), card(std::move(rows)),
                                      card(std::move(hexRows)), ui::spacer()})
                              .padding(ui::Edge::horizontal, 20)
                              .padding(ui::Edge::top, 12)
                              .frame(ui::Frame{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
                              .background(Color::main(), ui::SafeArea::ignore);
    // The tint becomes the colour of the band behind the navigation bar.
    return NuvKit::navigationBarColor(page, Color::tint());
}

}  // namespace nuvkit::gallery
