// The title bar as a host shows it: at the top of a screen presented full screen, whose close
// button dismisses it; below it, a bar with its close button hidden and one with a leading view.
// The gallery's own page under the cover brings the screen back.
#include "NuvKit/Color.h"
#include "NuvKit/NuvTitleView.h"
#include "apps/nuvkit-gallery/GalleryScreens.h"
#include "platform/ui/Component.h"
#include "platform/ui/Views.h"

namespace nuvkit::gallery {

namespace {

namespace ui = platform::ui;
using NuvKit::Color;
using NuvKit::NuvTitleView;

ui::View caption(std::string text) {
    return ui::text(std::move(text))
        .font(ui::Font::caption())
        .foregroundColor(Color::textLight())
        .padding(ui::Edge::horizontal, 25)
        .padding(ui::Edge::top, 32)
        .frame(ui::Frame{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading});
}

struct TitleBarPage : ui::Component {
    ui::View body(ui::BodyContext&) const override {
        return ui::vstack(ui::Alignment::center, 0,
                          {NuvTitleView("Settings", true, true, [] { return ui::empty(); }),
                           caption("Close button hidden"),
                           NuvTitleView("Statistics", true, false, [] { return ui::empty(); }),
                           caption("With a leading view"),
                           NuvTitleView("Converter", false, true,
                                        [] {
                                            return ui::systemImage("chevron.left")
                                                .foregroundColor(Color::tint())
                                                .font(ui::Font::title2());
                                        }),
                           ui::spacer()})
            .background(Color::main(), ui::SafeArea::ignore);
    }
};

struct TitleBarHost : ui::Component {
    ui::View body(ui::BodyContext& context) const override {
        const ui::State<bool> showing = context.state("showing", true);
        return ui::vstack(
                   ui::Alignment::center, 20,
                   {ui::text("The title bar was dismissed").foregroundColor(Color::textLight()),
                    tintedButton("Show title bar", [showing] { showing.set(true); })})
            .frame(ui::Frame{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
            .background(Color::main(), ui::SafeArea::ignore)
            .fullScreenCover(showing.binding(), [] { return ui::View(TitleBarPage()); });
    }
};

}  // namespace

ui::View titleBarScreen(GalleryContext&) {
    return TitleBarHost();
}

}  // namespace nuvkit::gallery
