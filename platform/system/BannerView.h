#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Result.h"
#include "platform/system/AdContent.h"
#include "platform/system/AdError.h"
#include "platform/system/AdRequest.h"
#include "platform/system/AdSize.h"
#include "platform/system/BannerViewDelegate.h"
#include "platform/system/ViewController.h"
#include "platform/ui/ViewRepresentable.h"

namespace platform::system {

// A strip that shows one banner ad at a fixed size: empty until an ad arrives, then the ad's
// picture stretched to the size. Views show it by wrapping it (`ViewRepresentable`); when an ad
// arrives it asks to be drawn again.
//
// Threads: main thread only. The delegate hears of each load on the main queue.
//
// Ownership: make it with `std::make_shared` (a load holds it weakly: an answer for a banner that
// is gone is dropped). The delegate and the root view controller are held weakly: whoever sets them
// keeps them alive.
class BannerView : public platform::ui::PlatformView,
                   public std::enable_shared_from_this<BannerView> {
  public:
    explicit BannerView(AdSize adSize);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    AdSize adSize() const { return adSize_; }

    const std::string& adUnitID() const { return adUnitID_; }
    void setAdUnitID(std::string adUnitID);

    // The controller that pages opened from the banner would be presented from; none until set.
    std::shared_ptr<ViewController> rootViewController() const;
    void setRootViewController(std::weak_ptr<ViewController> controller);
    // Whether a controller was ever set, even none.
    bool hasRootViewController() const { return rootViewControllerSet_; }

    std::shared_ptr<BannerViewDelegate> delegate() const;
    void setDelegate(std::weak_ptr<BannerViewDelegate> delegate);

    // Asks the installed back-end for a banner for the ad unit and returns at once; the delegate
    // hears how it ended. Without an ad unit the load fails. A later load's answer replaces an
    // earlier one's, whose answer is then dropped.
    void load(const AdRequest& request);

    // The ad on show; none before the first ad arrives.
    const std::optional<AdContent>& ad() const { return ad_; }

    platform::ui::View view() const override;

  private:
    void finish(std::uint64_t load, Result<AdContent, AdError> loaded);

    const AdSize adSize_;
    std::string adUnitID_;
    std::weak_ptr<ViewController> rootViewController_;
    bool rootViewControllerSet_ = false;
    std::weak_ptr<BannerViewDelegate> delegate_;
    std::optional<AdContent> ad_;
    std::uint64_t loads_ = 0;
};

}  // namespace platform::system
