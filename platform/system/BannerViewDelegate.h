#pragma once

#include "platform/system/AdError.h"

namespace platform::system {

class BannerView;

// Learns how a banner's load ended. Both entries are optional (they do nothing unless overridden).
//
// Threads: every entry runs on the main queue.
class BannerViewDelegate {
  public:
    virtual ~BannerViewDelegate() = default;

    // An ad arrived and the banner shows it.
    virtual void bannerViewDidReceiveAd(BannerView& bannerView) { static_cast<void>(bannerView); }
    // No ad could be had; the banner shows what it showed before (nothing, at first).
    virtual void bannerViewDidFailToReceiveAd(BannerView& bannerView, const AdError& error) {
        static_cast<void>(bannerView);
        static_cast<void>(error);
    }
};

}  // namespace platform::system
