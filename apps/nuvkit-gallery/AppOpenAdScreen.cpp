// The app-open ad as a host uses it: on appearing, the host asks for an ad and shows it as soon as
// it arrives; its buttons show the ad it holds, try to (loading one when it holds none), or load
// one for later. The ad comes over the gallery's window, whose root view controller is the host.
#include <memory>

#include "NuvKit/Color.h"
#include "NuvKit/OpenAppAdsManager.h"
#include "apps/nuvkit-gallery/GalleryScreens.h"
#include "platform/ui/Component.h"
#include "platform/ui/Views.h"

namespace nuvkit::gallery {

namespace {

namespace ui = platform::ui;
using NuvKit::Color;

// The ad unit the gallery asks for; the sample ad service fills every unit.
constexpr const char* kAppOpenUnit = "ca-app-pub-0000000000000000/app-open";

struct AppOpenAdHost : ui::Component {
    std::shared_ptr<NuvKit::OpenAppAdsManager> ads;

    ui::View body(ui::BodyContext&) const override {
        const auto manager = ads;
        return ui::vstack(
                   ui::Alignment::center, 16,
                   {pageTitle("Tallyra"),
                    ui::text("Welcome back")
                        .font(ui::Font::title2())
                        .foregroundColor(Color::textLight()),
                    ui::spacer(),
                    tintedButton(
                        "Show ad if loaded", [manager] { manager->showAdIfLoaded(); },
                        ButtonWidth::page),
                    tintedButton(
                        "Try to present ad", [manager] { manager->tryToPresentAd(); },
                        ButtonWidth::page),
                    tintedButton(
                        "Load ad", [manager] { manager->loadAppOpenAd(); }, ButtonWidth::page)})
            .padding(ui::Edge::horizontal, 24)
            .padding(ui::Edge::vertical, 24)
            .frame(ui::Frame{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
            .background(Color::main(), ui::SafeArea::ignore)
            .onAppear([manager] { manager->requestAppOpenAd(); });
    }
};

}  // namespace

ui::View appOpenAdScreen(GalleryContext&) {
    AppOpenAdHost host;
    host.ads = NuvKit::OpenAppAdsManager::make(kAppOpenUnit);
    return host;
}

}  // namespace nuvkit::gallery
