#include "NuvKit/ShareSheet.h"

#include <utility>

#include "platform/dispatch/MainThread.h"
#include "platform/system/ActivityViewController.h"

namespace NuvKit {

ShareSheet::ShareSheet(std::vector<platform::system::ActivityItem> items)
    : items(std::move(items)) {}

std::shared_ptr<platform::ui::PlatformView> ShareSheet::makeView(
    const platform::ui::RepresentableContext& context) const {
    platform::requireMainThread("ShareSheet");
    auto controller = std::make_shared<platform::system::ActivityViewController>(items);
    controller->setDismissAction(context.environment.dismiss);
    return controller;
}

}  // namespace NuvKit
