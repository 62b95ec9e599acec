// The permission-required screen as a host shows it: over its own page while the kit's status for
// the permission is false, gone once it is true. Each status the kit publishes is an effect line
// ("permission location false"), so that a script's `activate` shows the checks it starts, in
// their order.
#include <memory>
#include <string>

#include "NuvKit/Color.h"
#include "NuvKit/PermissionHelper.h"
#include "NuvKit/PermissionView.h"
#include "apps/nuvkit-gallery/GalleryScreens.h"
#include "platform/ui/Component.h"
#include "platform/ui/Views.h"

namespace nuvkit::gallery {

namespace {

namespace ui = platform::ui;
using NuvKit::Color;
using NuvKit::PermissionHelper;
using NuvKit::PermissionType;

class PermissionHost : public ui::Component {
  public:
    explicit PermissionHost(PermissionType type) : type_(type) {}

    ui::View body(ui::BodyContext& context) const override {
        PermissionHelper& helper = PermissionHelper::shared();
        const bool allowed = context.observe(type_ == PermissionType::location
                                                 ? helper.locationPermissionStatus
                                                 : helper.localNetworkPermissionStatus);
        if (!allowed) {
            return NuvKit::PermissionView(type_);
        }
        return ui::vstack(ui::Alignment::center, 12,
                          {ui::systemImage(NuvKit::PermissionView::textsFor(type_).symbol)
                               .font(ui::Font::largeTitle())
                               .foregroundColor(Color::tint()),
                           ui::text(type_ == PermissionType::location ? "Location is allowed"
                                                                      : "Local network is allowed")
                               .font(ui::Font::title2())
                               .foregroundColor(Color::text())})
            .frame(ui::Frame{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
            .background(Color::main(), ui::SafeArea::ignore);
    }

  private:
    PermissionType type_;
};

ui::View permissionScreen(GalleryContext& context, PermissionType type) {
    PermissionHelper& helper = PermissionHelper::shared();
    EffectLog& effects = context.effects;
    // The helper lives for the whole process, the log for the gallery's run.
    helper.locationPermissionStatus.willChange.connect([&effects](bool allowed) {
        effects.line("permission", allowed ? "location true" : "location false");
    });
    helper.localNetworkPermissionStatus.willChange.connect([&effects](bool allowed) {
        effects.line("permission", allowed ? "local-network true" : "local-network false");
    });
    return PermissionHost(type);
}

}  // namespace

ui::View permissionLocationScreen(GalleryContext& context) {
    return permissionScreen(context, PermissionType::location);
}

ui::View permissionLocalNetworkScreen(GalleryContext& context) {
    return permissionScreen(context, PermissionType::localNetwork);
}

}  // namespace nuvkit::gallery
