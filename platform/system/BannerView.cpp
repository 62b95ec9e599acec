/*
 * Loads banner ads through the installed ad back-end and draws the latest one. Each `load` takes a
 * fresh number from `loads_`, and `finish` accepts an answer only while that number is still the
 * latest, so an earlier load's answer is dropped. Answers reach `finish` through a weak owner, so
 * a banner that is gone hears nothing. A missing ad unit is reported from the main queue rather
 * than inside `load`.
 */
#include "platform/system/BannerView.h"

#include <utility>

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/MainThread.h"
#include "platform/system/AdBackend.h"
#include "platform/ui/Views.h"

namespace platform::system {

namespace ui = platform::ui;

BannerView::BannerView(AdSize adSize) : adSize_(adSize) {}

void BannerView::setAdUnitID(std::string adUnitID) {
    adUnitID_ = std::move(adUnitID);
}

std::shared_ptr<ViewController> BannerView::rootViewController() const {
    return rootViewController_.lock();
}

void BannerView::setRootViewController(std::weak_ptr<ViewController> controller) {
    rootViewController_ = std::move(controller);
    rootViewControllerSet_ = true;
}

std::shared_ptr<BannerViewDelegate> BannerView::delegate() const {
    return delegate_.lock();
}

void BannerView::setDelegate(std::weak_ptr<BannerViewDelegate> delegate) {
    delegate_ = std::move(delegate);
}

void BannerView::load(const AdRequest& request) {
    requireMainThread("BannerView::load");
    // The number this load's answer must still match: a second load while the first is pending
    // makes `loads_` 2, so the first answer, carrying 1, is dropped in `finish`.
    const std::uint64_t load = ++loads_;
    if (adUnitID_.empty()) {
        // Posted rather than reported at once, so the delegate hears of the failure only after
        // `load` has returned.
        MainQueue::async([weak = weak_from_this(), load] {
            if (std::shared_ptr<BannerView> self = weak.lock()) {
                self->finish(load, AdError{AdError::Code::invalidRequest,
                                           "The banner has no ad unit ID to load an ad for."});
            }
        });
        return;
    }
    AdBackend::installed()->load(
        AdBackend::Format::banner, adUnitID_, request,
        [weak = weak_from_this(), load](Result<AdContent, AdError> loaded) {
            if (std::shared_ptr<BannerView> self = weak.lock()) {
                self->finish(load, std::move(loaded));
            }
        });
}

void BannerView::finish(std::uint64_t load, Result<AdContent, AdError> loaded) {
    if (load != loads_) {
        return;
    }
    std::shared_ptr<BannerViewDelegate> delegate = delegate_.lock();
    if (!loaded) {
        if (delegate) {
            delegate->bannerViewDidFailToReceiveAd(*this, loaded.error());
        }
        return;
    }
    // The new ad is stored and a redraw is asked for before the delegate is told, so the delegate
    // already sees the banner showing it.
    ad_ = std::move(loaded).value();
    setNeedsDisplay();
    if (delegate) {
        delegate->bannerViewDidReceiveAd(*this);
    }
}

ui::View BannerView::view() const {
    // Without an ad, or with one that has no picture, a clear area of the same size is drawn, so
    // the strip keeps its size either way.
    if (!ad_ || !ad_->image) {
        return ui::color(ui::Color::clear()).frame(adSize_.width, adSize_.height);
    }
    return ui::image(ad_->image, ad_->identifier).resizable().frame(adSize_.width, adSize_.height);
}

}  // namespace platform::system
