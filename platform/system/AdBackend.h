#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Result.h"
#include "platform/system/AdContent.h"
#include "platform/system/AdError.h"
#include "platform/system/AdRequest.h"

namespace platform::system {

class AppOpenAd;

// Where ads come from: the part of the ad SDK that differs between the desktop (an ad service over
// HTTPS) and the test double. The back-end is chosen at start-up: `install` one (a test installs a
// `ScriptedAdBackend`), or `installed()` makes a `DesktopAdBackend` on first use. Ads and banners
// read the installed back-end when they load.
//
// Threads: `install` and `installed` are safe on any thread. `load` and `willPresent` are called
// on the main thread; a load's completion runs on the main queue exactly once, never before `load`
// has returned.
class AdBackend {
  public:
    enum class Format { appOpen, banner };

    using LoadCompletion = std::function<void(Result<AdContent, AdError>)>;

    virtual ~AdBackend() = default;

    static std::shared_ptr<AdBackend> installed();
    // Null goes back to the desktop back-end.
    static void install(std::shared_ptr<AdBackend> backend);

    virtual void load(Format format, const std::string& adUnitID, const AdRequest& request,
                      LoadCompletion completion) = 0;

    // Asked as `ad` is about to be presented; an error makes the presentation fail with it.
    // None by default.
    virtual std::optional<AdError> willPresent(const AppOpenAd& ad);
};

}  // namespace platform::system
