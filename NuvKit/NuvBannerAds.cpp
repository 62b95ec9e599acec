/*
 * Shows an ad banner as a component. body wraps a freshly made banner view in BannerVC. BannerVC's
 * makeView sets the banner up and starts its load, and its coordinator becomes the banner's
 * delegate. The coordinator keeps a copy of BannerVC, and with it a share of the same banner view.
 */
#include "NuvKit/NuvBannerAds.h"

#include <utility>

#include "NuvKit/RootViewController.h"
#include "platform/dispatch/MainThread.h"
#include "platform/foundation/Console.h"
#include "platform/ui/Views.h"

namespace NuvKit {

namespace sys = platform::system;
namespace ui = platform::ui;

NuvBannerAds::NuvBannerAds(std::string bannerId, bool isShow)
    : bannerId(std::move(bannerId)), isShow(isShow) {}

ui::View NuvBannerAds::body(ui::BodyContext&) const {
    platform::requireMainThread("NuvBannerAds.body");
    if (!isShow) {
        return ui::empty();
    }
    // The strip stretches to any width offered and clamps its height at 50 points.
    return ui::hstack(
        ui::Alignment::center,
        {ui::View(BannerVC(std::make_shared<sys::BannerView>(sys::AdSize::banner()), bannerId))
             .frame(ui::Frame{
                 .minWidth = 0, .maxWidth = ui::infinity, .minHeight = 0, .maxHeight = 50})});
}

NuvBannerAds::BannerVC::BannerVC(std::shared_ptr<sys::BannerView> banner, std::string bannerId)
    : banner(std::move(banner)), bannerId(std::move(bannerId)) {}

std::shared_ptr<void> NuvBannerAds::BannerVC::makeCoordinator() const {
    return std::make_shared<Coordinator>(*this);
}

std::shared_ptr<ui::PlatformView> NuvBannerAds::BannerVC::makeView(
    const ui::RepresentableContext& context) const {
    banner->setAdUnitID(bannerId);
    // When no root view controller is found, the banner loads without one.
    if (const auto root = RootViewController::ofFirstWindowScene()) {
        banner->setRootViewController(*root);
    }
    banner->load(sys::AdRequest{});
    // The delegate is attached only after the load has been requested.
    banner->setDelegate(std::static_pointer_cast<Coordinator>(context.coordinator));
    return banner;
}

NuvBannerAds::BannerVC::Coordinator::Coordinator(BannerVC parent) : parent(std::move(parent)) {}

void NuvBannerAds::BannerVC::Coordinator::bannerViewDidFailToReceiveAd(sys::BannerView&,
                                                                       const sys::AdError& error) {
    // The failure is only logged; the empty strip stays in the layout.
    platform::Console::writeLine("Error when receiving ads: " + error.localizedDescription);
}

}  // namespace NuvKit
