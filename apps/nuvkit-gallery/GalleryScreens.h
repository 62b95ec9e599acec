#pragma once

// The screens the gallery shows, each as a host app would place the kit's view: with the host's
// own surroundings (a button that brings a dismissed screen back, sample texts and pages).

#include <functional>
#include <string>
#include <vector>

#include "apps/nuvkit-gallery/EffectLog.h"
#include "platform/ui/View.h"

namespace nuvkit::gallery {

// What a screen gets from the gallery: the effect log for what it reports itself (the keypad's
// keys), and the app's identity.
struct GalleryContext {
    EffectLog& effects;
    std::string appId;
    std::string appName;
};

struct GalleryScreen {
    std::string name;
    std::function<platform::ui::View(GalleryContext&)> make;
};

// In the order `list` prints them.
const std::vector<GalleryScreen>& galleryScreens();
std::vector<std::string> galleryScreenNames();

platform::ui::View paletteScreen(GalleryContext& context);
platform::ui::View titleBarScreen(GalleryContext& context);
platform::ui::View permissionLocationScreen(GalleryContext& context);
platform::ui::View permissionLocalNetworkScreen(GalleryContext& context);
platform::ui::View bannerScreen(GalleryContext& context);
platform::ui::View appOpenAdScreen(GalleryContext& context);
platform::ui::View keypadScreen(GalleryContext& context);
platform::ui::View onboardingScreen(GalleryContext& context);
platform::ui::View settingsScreen(GalleryContext& context);

// The host's own page title: large, bold, in the kit's text colour.
platform::ui::View pageTitle(std::string title);

// The host's own button: `title` in the inverse text colour on a tinted pill with rounded corners,
// as wide as its label or as the page allows.
enum class ButtonWidth { label, page };
platform::ui::View tintedButton(std::string title, std::function<void()> action,
                                ButtonWidth width = ButtonWidth::label);

}  // namespace nuvkit::gallery
