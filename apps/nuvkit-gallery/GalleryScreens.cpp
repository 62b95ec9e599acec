#include "apps/nuvkit-gallery/GalleryScreens.h"

namespace nuvkit::gallery {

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

std::vector<std::string> galleryScreenNames() {
    std::vector<std::string> names;
    for (const GalleryScreen& screen : galleryScreens()) {
        names.push_back(screen.name);
    }
    return names;
}

}  // namespace nuvkit::gallery
