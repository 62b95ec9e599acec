#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Result.h"
#include "platform/system/AdBackend.h"
#include "platform/system/AdContent.h"
#include "platform/system/AdError.h"
#include "platform/system/AdRequest.h"
#include "platform/system/FullScreenContentDelegate.h"
#include "platform/system/ViewController.h"

namespace platform::system {

// A full-screen ad shown as the app opens or comes back: loaded for an ad unit, then presented over
// the whole window of a root view controller as a cover with a close button. An ad shows once:
// presenting it again fails with `AdError::Code::adAlreadyUsed`, and the app loads another.
//
// Threads: main thread only. Completions and delegate entries run on the main queue.
//
// Ownership: whoever loads an ad gets a shared owner. While it is on screen the presentation keeps
// the ad alive, so that its dismissal is told even when its loader has let it go. The delegate is
// held weakly: whoever sets it keeps it alive.
class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
  public:
    using LoadCompletion = std::function<void(Result<std::shared_ptr<AppOpenAd>, AdError>)>;

    // Asks the installed back-end for one ad for `adUnitID`; `completion` runs once, on the main
    // queue, never before `load` has returned.
    static void load(std::string adUnitID, const AdRequest& request, LoadCompletion completion);

    AppOpenAd(const AppOpenAd&) = delete;
    AppOpenAd& operator=(const AppOpenAd&) = delete;

    const std::string& adUnitID() const { return adUnitID_; }
    const AdContent& content() const { return content_; }

    void setFullScreenContentDelegate(std::weak_ptr<FullScreenContentDelegate> delegate);
    std::shared_ptr<FullScreenContentDelegate> fullScreenContentDelegate() const;

    // Shows the ad as a full-screen cover of `rootViewController`, named "ad" in the host's
    // reports, until its close button ends it; the delegate then hears of the dismissal. When it
    // cannot be shown (the back-end refuses, the ad was shown already, there is no controller or it
    // cannot present), nothing comes on screen and the delegate hears of the failure, after this
    // call has returned.
    void present(const std::shared_ptr<ViewController>& rootViewController);

  private:
    AppOpenAd(std::weak_ptr<AdBackend> backend, std::string adUnitID, AdContent content);

    void failPresentation(AdError error);
    void dismissed();

    // Weakly: the back-end may hold a load whose completion holds this ad's owner.
    const std::weak_ptr<AdBackend> backend_;
    const std::string adUnitID_;
    const AdContent content_;
    std::weak_ptr<FullScreenContentDelegate> delegate_;
    bool used_ = false;
};

}  // namespace platform::system
