/*
 * Holds the gallery's table of screens and the host-side views those screens share: a large page
 * title and a tinted button.
 */
#include "apps/nuvkit-gallery/GalleryScreens.h"

#include <utility>

#include "NuvKit/Color.h"
#include "NuvKit/ContinuousCorners.h"
#include "platform/ui/Views.h"

namespace nuvkit::gallery {

namespace ui = platform::ui;

// Built once on the first call and kept for the program's life, so the returned reference stays
// valid. Names should be unique, since the first match is the one shown.
const std::vector<GalleryScreen>& galleryScreens() {
    // One screen a line, so that a screen added is a line added.
    // clang-format off
    static const std::vector<GalleryScreen> screens{
        {"palette", paletteScreen},
        {"title-bar", titleBarScreen},
        {"permission-location", permissionLocationScreen},
        {"permission-local-network", permissionLocalNetworkScreen},
        {"banner", bannerScreen},
        {"app-open-ad", appOpenAdScreen},
        {"keypad", keypadScreen},
        {"onboarding", onboardingScreen},
        {"settings", settingsScreen},
    };
    // clang-format on
    return screens;
}

// Copies the names in table order, the order in which `list` prints them and the help shows them.
std::vector<std::string> galleryScreenNames() {
    std::vector<std::string> names;
    for (const GalleryScreen& screen : galleryScreens()) {
        names.push_back(screen.name);
    }
    return names;
}

ui::View pageTitle(std::string title) {
    return ui::text(std::move(title))
        .font(ui::Font::largeTitle())
        .fontWeight(ui::FontWeight::bold)
        .foregroundColor(NuvKit::Color::text());
}

ui::View tintedButton(std::string title, std::function<void()> action, ButtonWidth width) {
    ui::View label = ui::text(std::move(title))
                         .font(ui::Font::headline())
                         .foregroundColor(NuvKit::Color::textInverse());
    // At page width the label stretches before padding, so the tint spans the whole row.
    if (width == ButtonWidth::page) {
        label = label.frame(ui::Frame{.maxWidth = ui::infinity});
    }
    // Padding comes before the background and the clip, so the tint and the rounded corners
    // enclose the padding too.
    return ui::button(
        std::move(action),
        label.padding().background(NuvKit::Color::tint()).clipShape(NuvKit::continuousCorners(12)));
}

}  // namespace nuvkit::gallery
