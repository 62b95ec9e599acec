/*
 * Builds the permission notice and runs its button. The body gets the symbol and the two text keys
 * for its kind from textsFor. It keeps one flag in the body's context that drives the icon's
 * rocking. It stacks icon, title, message and button between two spacers over the kit's main
 * color. The button calls the static openSettings, which works only through the shared application
 * and the settings address, so pressing it touches no instance data.
 */
#include "NuvKit/PermissionView.h"

#include <memory>
#include <string>

#include "NuvKit/Color.h"
#include "NuvKit/ContinuousCorners.h"
#include "platform/dispatch/MainThread.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/URL.h"
#include "platform/system/Application.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Views.h"

namespace NuvKit {

namespace ui = platform::ui;

namespace {

// Looked up in the main bundle's default table when the view is laid out.
ui::View localizedText(const char* key) {
    // The key carries no format arguments; the closure resolves its text through the main bundle
    // when the text is drawn, not when this view is built.
    return ui::text(ui::LocalizedKey{key, {}}, [](std::string_view text) {
        return platform::Bundle::main().localizedString(text);
    });
}

}  // namespace

PermissionView::PermissionView(PermissionType permissionType) : permissionType_(permissionType) {}

PermissionView::Texts PermissionView::textsFor(PermissionType type) {
    switch (type) {
        case PermissionType::location:
            return {"location.fill", "Location Access Required",
                    "Please allow location access to use this feature"};
        case PermissionType::localNetwork:
            // Breaking out lets the local-network texts double as the fallback, so any value
            // outside the two named cases also gets the network symbol and texts.
            break;
    }
    return {"network", "Local Network Access Required",
            "Please allow local network access to use this feature"};
}

void PermissionView::openSettings() {
    platform::requireMainThread("PermissionView's Open Settings button");
    const auto url =
        platform::URL::fromString(platform::system::Application::openSettingsURLString());
    // An address that does not parse, or parses without a scheme, makes the button do nothing and
    // report nothing.
    if (!url || !url->hasScheme()) {
        return;
    }
    const std::shared_ptr<platform::system::Application> application =
        platform::system::Application::shared();
    // The application is asked before opening, so an address it cannot open is dropped here rather
    // than handed to open.
    if (!application->canOpenURL(url->absoluteString())) {
        return;
    }
    application->open(url->absoluteString(), nullptr);
}

ui::View PermissionView::body(ui::BodyContext& context) const {
    platform::requireMainThread("PermissionView.body");
    const Texts texts = textsFor(permissionType_);
    // Stored under "animateIcon" in the body's context, so it survives each rebuild of the body.
    // It starts false, and the icon's appearance sets it true inside a repeating animation.
    const ui::State<bool> animateIcon = context.state("animateIcon", false);

    const ui::View icon =
        ui::zstack(ui::Alignment::center,
                   {ui::circle().fill(Color::tint().opacity(0.1)).frame(120, 120),
                    ui::systemImage(texts.symbol)
                        .font(ui::Font::system(60, ui::FontWeight::medium))
                        .foregroundColor(Color::tint())
                        .rotationEffect(animateIcon.get() ? 10 : 0)
                        .onAppear([animateIcon] {
                            // Rocks between 0 and 10 degrees, 2 seconds each way, for as long as
                            // the screen stays.
                            ui::withAnimation(ui::Animation::easeInOut(2).repeatForever(true),
                                              [&animateIcon] { animateIcon.set(true); });
                        })})
            .padding(ui::Edge::bottom, 10);
    const ui::View title = localizedText(texts.title)
                               .font(ui::Font::title2())
                               .fontWeight(ui::FontWeight::bold)
                               .multilineTextAlignment(ui::TextAlignment::center);
    const ui::View message = localizedText(texts.message)
                                 .font(ui::Font::body())
                                 .multilineTextAlignment(ui::TextAlignment::center)
                                 .foregroundColor(Color::textLight())
                                 .padding(ui::Edge::horizontal, 20);
    // The button takes the static function, so a press needs no instance of the view and no copy
    // of its state.
    const ui::View button =
        ui::button(&PermissionView::openSettings, localizedText("Open Settings")
                                                      .fontWeight(ui::FontWeight::semibold)
                                                      .foregroundColor(ui::Color::white())
                                                      .frame(ui::Frame{.maxWidth = ui::infinity})
                                                      .padding(ui::Edge::vertical, 16)
                                                      .background(Color::tint())
                                                      .clipShape(continuousCorners(12))
                                                      .shadow(Color::tint().opacity(0.3), 5, 0, 3))
            .padding(ui::Edge::horizontal, 30)
            .padding(ui::Edge::top, 15);

    // The color fills under every safe area, while the column is inset 30 points at top and bottom
    // and 50 at each side, since the 20-point horizontal padding adds to the 30.
    return ui::zstack(ui::Alignment::center,
                      {ui::color(Color::main()).ignoresSafeArea(ui::Edge::all),
                       ui::vstack(ui::Alignment::center, 30,
                                  {ui::spacer(), icon, title, message, button, ui::spacer()})
                           .padding(30)
                           .padding(ui::Edge::horizontal, 20)});
}

}  // namespace NuvKit
