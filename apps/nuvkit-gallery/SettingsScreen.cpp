// The settings screen as a host app shows it: full screen over the host's own page, with the kit's
// close button, the host's header (a card for the app's paid edition) and, behind the header, the
// host's destination page, which closes itself. The gallery's page under the cover brings the
// screen back.
#include "NuvKit/Color.h"
#include "NuvKit/ContinuousCorners.h"
#include "NuvKit/NuvSettingsView.h"
#include "apps/nuvkit-gallery/GalleryScreens.h"
#include "platform/ui/Component.h"
#include "platform/ui/Views.h"

namespace nuvkit::gallery {

namespace {

namespace ui = platform::ui;
using NuvKit::Color;
using NuvKit::continuousCorners;

// A tint-coloured card in inverse text colours. The star is sized to 22 points inside a 44-point
// circle, with the title and tagline beside it and a chevron pushed to the trailing edge by the
// spacer.
ui::View proHeader() {
    return ui::hstack(ui::Alignment::center, 14,
                      {ui::systemImage("star.fill")
                           .resizable()
                           .scaledToFit()
                           .frame(22, 22)
                           .foregroundColor(Color::tint())
                           .frame(44, 44)
                           .background(Color::textInverse())
                           .clipShape(ui::Shape::circle()),
                       ui::vstack(ui::Alignment::leading, 2,
                                  {ui::text("Tallyra Pro")
                                       .font(ui::Font::headline())
                                       .foregroundColor(Color::textInverse()),
                                   ui::text("Every currency, no ads")
                                       .font(ui::Font::subheadline())
                                       .foregroundColor(Color::textInverse())}),
                       ui::spacer(),
                       ui::systemImage("chevron.right").foregroundColor(Color::textInverse())})
        .padding()
        .background(Color::tint())
        .clipShape(continuousCorners(12));
}

// The destination: the paid edition's page, which the person closes.
struct ProPage : ui::Component {
    // Dismiss is read from the environment when the body is built and captured by value in the
    // Close button, so pressing it dismisses whatever presentation this page is shown in.
    ui::View body(ui::BodyContext& context) const override {
        const ui::DismissAction dismiss = context.environment().dismiss;
        return ui::vstack(ui::Alignment::center, 16,
                          {ui::spacer(),
                           ui::systemImage("star.fill")
                               .resizable()
                               .scaledToFit()
                               .frame(64, 64)
                               .foregroundColor(Color::tint()),
                           pageTitle("Tallyra Pro"),
                           ui::text("Every currency in the widget, and no ads.")
                               .font(ui::Font::body())
                               .foregroundColor(Color::textLight())
                               .multilineTextAlignment(ui::TextAlignment::center),
                           ui::spacer(),
                           tintedButton(
                               "Close", [dismiss] { dismiss(); }, ButtonWidth::page)})
            .padding(ui::Edge::horizontal, 24)
            .padding(ui::Edge::bottom)
            .frame(ui::Frame{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
            .background(Color::main(), ui::SafeArea::ignore);
    }
};

// Filled in by settingsScreen from the gallery's context; both strings reach NuvSettingsView
// unchanged.
struct SettingsHost : ui::Component {
    std::string appId;
    std::string appName;

    ui::View body(ui::BodyContext& context) const override {
        // Starts true, so the cover is up as soon as the screen appears. Closing it leaves the
        // page below, whose button sets the flag true again.
        const ui::State<bool> showing = context.state("showing", true);
        // Copies are taken so that the cover's builder captures strings by value and does not
        // depend on this host object.
        const std::string id = appId;
        const std::string name = appName;
        return ui::vstack(ui::Alignment::center, 20,
                          {ui::text("The settings were closed").foregroundColor(Color::textLight()),
                           tintedButton("Show settings", [showing] { showing.set(true); })})
            .frame(ui::Frame{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
            .background(Color::main(), ui::SafeArea::ignore)
            .fullScreenCover(showing.binding(), [id, name] {
                // The header and the destination page are built anew each time the cover's builder
                // runs.
                return ui::View(NuvKit::NuvSettingsView(id, name, false, proHeader(), ProPage()));
            });
    }
};

}  // namespace

// Only the app's id and name are taken from the context, and both are copied.
ui::View settingsScreen(GalleryContext& context) {
    SettingsHost host;
    host.appId = context.appId;
    host.appName = context.appName;
    return host;
}

}  // namespace nuvkit::gallery
