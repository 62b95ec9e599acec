#pragma once

// The kit's wrapper over the ad SDK's app-open ads: a host makes a manager for its ad unit and asks
// it to load an ad, to load one and show it as soon as it arrives, or to show the one it has. After
// each dismissal or failed presentation it loads the next ad without showing it. It presents from
// the root view controller of the application's first window scene, which it finds itself.
//
// Each load ends by storing what it got: the new ad, or none when it failed (which clears an ad
// stored before), and a received ad gets the manager as its delegate and the console line "Ad is
// ready". There is no guard against loads in flight, no expiry and no retry of a failed load.
//
// Threads: main thread only; the SDK's completions and delegate entries arrive there.
//
// Ownership: made shared (`make`); it holds its ad, and each load in flight holds the manager until
// its completion has run.

#include <memory>
#include <string>

#include "platform/system/AppOpenAd.h"
#include "platform/system/FullScreenContentDelegate.h"
#include "platform/system/ViewController.h"

namespace NuvKit {

class OpenAppAdsManager : public platform::system::FullScreenContentDelegate,
                          public std::enable_shared_from_this<OpenAppAdsManager> {
    struct Key {};

  public:
    // A manager for the ad unit `adsId`; it holds no ad and loads nothing yet.
    static std::shared_ptr<OpenAppAdsManager> make(std::string adsId);
    OpenAppAdsManager(Key, std::string adsId);

    const std::string& adsId() const { return adsId_; }

    // Loads an ad and keeps it; shows nothing.
    void loadAppOpenAd();
    // Loads an ad and shows it as soon as it has arrived, if a root view controller is found then.
    void requestAppOpenAd();
    // Shows the stored ad when there is one and a root view controller is found; else nothing.
    void showAdIfLoaded();
    // Shows the stored ad when there is one and a root view controller is found; else loads one
    // and shows it as soon as it has arrived.
    void tryToPresentAd();

    // The presented ad was dismissed, or presenting it failed (whatever the error): load the next.
    void adDidDismissFullScreenContent(platform::system::AppOpenAd& ad) override;
    void adDidFailToPresentFullScreenContent(platform::system::AppOpenAd& ad,
                                             const platform::system::AdError& error) override;

  private:
    enum class Then { store, present };

    void load(Then then);
    void store(
        platform::Result<std::shared_ptr<platform::system::AppOpenAd>, platform::system::AdError>
            loaded);
    // True when it presented the stored ad.
    bool presentIfPossible();
    std::shared_ptr<platform::system::ViewController> currentRootViewController() const;

    std::shared_ptr<platform::system::AppOpenAd> ad_;
    const std::string adsId_;
};

}  // namespace NuvKit
