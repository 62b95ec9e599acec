#pragma once

// The kit's banner ad: a strip that spans the width offered and is at most 50 points high, showing
// a banner of the ad SDK's standard size (320 by 50 points), or nothing at all when the host says
// so. The banner is configured and loaded once each time it enters the layout (its ad unit, the
// root view controller of the application's first window scene, an empty request, its
// coordinator as delegate); a failure to receive an ad only writes the console line
// "Error when receiving ads: " and the error's description. Built and evaluated on the main thread.

#include <memory>
#include <string>

#include "platform/system/BannerView.h"
#include "platform/system/BannerViewDelegate.h"
#include "platform/ui/Component.h"
#include "platform/ui/ViewRepresentable.h"

namespace NuvKit {

class NuvBannerAds : public platform::ui::Component {
  public:
    NuvBannerAds(std::string bannerId, bool isShow);

    // The ad unit of the banner.
    std::string bannerId;
    // Whether the banner is built at all.
    bool isShow;

    // Each evaluation with `isShow` makes a new banner view; only the first one that enters the
    // layout is configured, loaded and shown, the later ones are dropped unused.
    platform::ui::View body(platform::ui::BodyContext& context) const override;

    // Puts the SDK's banner view into the layout: made (configured and loaded) once for its place,
    // left as it is by every update.
    class BannerVC : public platform::ui::ViewRepresentable {
      public:
        BannerVC(std::shared_ptr<platform::system::BannerView> banner, std::string bannerId);

        std::shared_ptr<platform::system::BannerView> banner;
        std::string bannerId;

        // The banner's delegate.
        class Coordinator;

      protected:
        std::shared_ptr<void> makeCoordinator() const override;
        std::shared_ptr<platform::ui::PlatformView> makeView(
            const platform::ui::RepresentableContext& context) const override;
    };
};

// Of the banner delegate's callbacks it takes only the failure to receive an ad.
class NuvBannerAds::BannerVC::Coordinator : public platform::system::BannerViewDelegate {
  public:
    explicit Coordinator(BannerVC parent);

    BannerVC parent;

    void bannerViewDidFailToReceiveAd(platform::system::BannerView& bannerView,
                                      const platform::system::AdError& error) override;
};

}  // namespace NuvKit
