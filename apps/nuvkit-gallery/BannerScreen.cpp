// The banner as a host places it: under the host's own content, across the width, with a button
// that hides it and shows it again (a new banner loads each time it comes back).
#include "NuvKit/Color.h"
#include "NuvKit/NuvBannerAds.h"
#include "apps/nuvkit-gallery/GalleryScreens.h"
#include "platform/ui/Component.h"
#include "platform/ui/Views.h"

namespace nuvkit::gallery {

namespace {

namespace ui = platform::ui;
using NuvKit::Color;

// The ad unit the gallery asks for; the sample ad service fills every unit.
constexpr const char* kBannerUnit = "ca-app-pub-0000000000000000/banner";

struct BannerHost : ui::Component {
    ui::View body(ui::BodyContext& context) const override {
        const ui::State<bool> showing = context.state("showing", true);
        return ui::vstack(ui::Alignment::center, 16,
                          {pageTitle("Converter"),
                           ui::text("1 USD = 0.92 EUR")
                               .font(ui::Font::title2())
                               .foregroundColor(Color::textLight()),
                           tintedButton(showing.get() ? "Hide banner" : "Show banner",
                                        [showing] { showing.set(!showing.get()); }),
                           ui::spacer(), NuvKit::NuvBannerAds(kBannerUnit, showing.get())})
            .padding(ui::Edge::top, 24)
            .frame(ui::Frame{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
            .background(Color::main(), ui::SafeArea::ignore);
    }
};

}  // namespace

ui::View bannerScreen(GalleryContext&) {
    return BannerHost();
}

}  // namespace nuvkit::gallery
