/*
 * Builds the coloured band behind the navigation bar and the kit's default shadow. Making a
 * modifier writes a transparent bar look into the shared appearance proxy. Every construction,
 * including each call of navigationBarColor, therefore resets that look for the whole application.
 * body then only layers the band over the content.
 */
#include "NuvKit/NavigationBarModifier.h"

#include "NuvKit/Color.h"
#include "platform/dispatch/MainThread.h"
#include "platform/system/NavigationBarAppearanceProxy.h"
#include "platform/ui/Views.h"

namespace NuvKit {

namespace ui = platform::ui;

NavigationBarModifier::NavigationBarModifier(std::optional<platform::ColorValue> backgroundColor) {
    platform::system::NavigationBarAppearance appearance;
    appearance.configureWithTransparentBackground();
    appearance.backgroundColor = platform::ColorValue{0, 0, 0, 0};
    // Resolved once here, so titles and buttons keep this value until another modifier is made.
    const platform::ColorValue text = Color::text().resolve();
    appearance.titleTextColor = text;
    appearance.largeTitleTextColor = text;
    auto& proxy = platform::system::NavigationBarAppearanceProxy::shared();
    proxy.standardAppearance = appearance;
    proxy.compactAppearance = appearance;
    proxy.scrollEdgeAppearance = appearance;
    proxy.tintColor = text;
    this->backgroundColor = backgroundColor;
}

ui::View NavigationBarModifier::body(ui::View content) const {
    platform::requireMainThread("NavigationBarModifier.body");
    // With no colour, the band is painted clear and the layout stays the same.
    const ui::Color band = backgroundColor ? ui::Color(*backgroundColor) : ui::Color::clear();
    return ui::zstack({std::move(content),
                       ui::vstack({ui::geometryReader([band](const ui::GeometryProxy& geometry) {
                           platform::requireMainThread("NavigationBarModifier's geometry reader");
                           // The band is as tall as the top safe-area inset and extends up over
                           // it; the spacer pins it to the top.
                           return ui::vstack(ui::Alignment::center, 0,
                                             {ui::color(band)
                                                  .frame(std::nullopt, geometry.safeAreaInsets.top)
                                                  .ignoresSafeArea(ui::Edge::top),
                                              ui::spacer()});
                       })})});
}

ui::View navigationBarColor(const ui::View& view, const ui::Color& color) {
    // The colour is fixed to its resolved value at the time of the call.
    return NavigationBarModifier(color.resolve()).body(view);
}

ui::View defaultShadow(const ui::View& view) {
    return view.shadow(Color::shadowColor().opacity(0.3), 4, 0, 8);
}

}  // namespace NuvKit
