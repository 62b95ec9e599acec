#pragma once

#include "platform/system/AdError.h"

namespace platform::system {

class AppOpenAd;

// Learns how a full-screen ad's presentation ended. Both entries are optional (they do nothing
// unless overridden).
//
// Threads: every entry runs on the main queue.
class FullScreenContentDelegate {
  public:
    virtual ~FullScreenContentDelegate() = default;

    // The user closed the ad; it is off the screen.
    virtual void adDidDismissFullScreenContent(AppOpenAd& ad) { static_cast<void>(ad); }
    // The ad could not be shown; nothing came on screen.
    virtual void adDidFailToPresentFullScreenContent(AppOpenAd& ad, const AdError& error) {
        static_cast<void>(ad);
        static_cast<void>(error);
    }
};

}  // namespace platform::system
