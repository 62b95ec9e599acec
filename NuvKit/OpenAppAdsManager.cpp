/*
 * Drives app-open ads for one ad unit. Each public entry either calls `load` with what to do next,
 * or tries `presentIfPossible`. `load` asks the SDK, and its completion stores the result; with
 * `Then::present` it then queues a presentation attempt on the main queue. The delegate entries
 * reload with `Then::store`, so the next ad is ready but not shown.
 */
#include "NuvKit/OpenAppAdsManager.h"

#include <utility>

#include "NuvKit/RootViewController.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/MainThread.h"
#include "platform/foundation/Console.h"

namespace NuvKit {

namespace sys = platform::system;

std::shared_ptr<OpenAppAdsManager> OpenAppAdsManager::make(std::string adsId) {
    // `Key` is private, so only `make` can build one; shared ownership is needed for
    // `shared_from_this` in `load`.
    return std::make_shared<OpenAppAdsManager>(Key{}, std::move(adsId));
}

OpenAppAdsManager::OpenAppAdsManager(Key, std::string adsId) : adsId_(std::move(adsId)) {}

void OpenAppAdsManager::loadAppOpenAd() {
    load(Then::store);
}

void OpenAppAdsManager::requestAppOpenAd() {
    load(Then::present);
}

void OpenAppAdsManager::showAdIfLoaded() {
    presentIfPossible();
}

void OpenAppAdsManager::tryToPresentAd() {
    if (!presentIfPossible()) {
        load(Then::present);
    }
}

void OpenAppAdsManager::adDidDismissFullScreenContent(sys::AppOpenAd&) {
    load(Then::store);
}

void OpenAppAdsManager::adDidFailToPresentFullScreenContent(sys::AppOpenAd&, const sys::AdError&) {
    load(Then::store);
}

void OpenAppAdsManager::load(Then then) {
    platform::requireMainThread("OpenAppAdsManager");
    sys::AppOpenAd::load(
        adsId_, sys::AdRequest{},
        [self = shared_from_this(),
         then](platform::Result<std::shared_ptr<sys::AppOpenAd>, sys::AdError> loaded) {
            // Storing first means a failed load clears `ad_`, so the queued presentation then
            // finds nothing and shows nothing.
            self->store(std::move(loaded));
            if (then == Then::present) {
                // Whatever ad is stored when the block runs.
                platform::MainQueue::async([self] { self->presentIfPossible(); });
            }
        });
}

void OpenAppAdsManager::store(
    platform::Result<std::shared_ptr<sys::AppOpenAd>, sys::AdError> loaded) {
    if (!loaded) {
        ad_ = nullptr;
        return;
    }
    ad_ = std::move(loaded).value();
    // A weak reference, so the ad does not keep the manager alive.
    ad_->setFullScreenContentDelegate(weak_from_this());
    platform::Console::writeLine("Ad is ready");
}

bool OpenAppAdsManager::presentIfPossible() {
    platform::requireMainThread("OpenAppAdsManager");
    if (!ad_) {
        return false;
    }
    const std::shared_ptr<sys::ViewController> root = currentRootViewController();
    // With no root, it returns false and keeps the ad for a later attempt.
    if (!root) {
        return false;
    }
    ad_->present(root);
    return true;
}

std::shared_ptr<sys::ViewController> OpenAppAdsManager::currentRootViewController() const {
    return RootViewController::ofFirstWindowScene().value_or(nullptr);
}

}  // namespace NuvKit
