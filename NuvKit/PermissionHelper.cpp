#include "NuvKit/PermissionHelper.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/dispatch/ConcurrentExecutor.h"
#include "platform/dispatch/Immortal.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/SerialQueue.h"
#include "platform/system/Application.h"
#include "platform/system/LocationManagerDelegate.h"
#include "platform/system/ServiceBrowser.h"

namespace NuvKit {

namespace sys = platform::system;
using platform::ConcurrentExecutor;
using platform::MainQueue;

namespace {

// The association under which a waiting check's delegate lives on the location manager: the same
// for every check, so that a new delegate releases the one before it.
constexpr const char* kDelegateKey = "delegateReference";
constexpr const char* kBrowserQueueLabel = "com.network-monitor.checkLocalNetworkPermission-queue";

bool isGranted(sys::AuthorizationStatus status) {
    return status == sys::AuthorizationStatus::authorizedAlways ||
           status == sys::AuthorizationStatus::authorizedWhenInUse;
}

// Hands `completion` to the executor, where a check's caller goes on.
void resume(const PermissionHelper::Completion& completion) {
    if (completion) {
        ConcurrentExecutor::shared().async(completion);
    }
}

}  // namespace

// The location manager's delegate for one waiting check. The first callback of either kind decides
// and every later one is ignored, whatever status it reports. Released before any callback (a later
// check's delegate took its place, or the manager went), it ends its check without an answer.
class PermissionHelper::LocationDelegate final : public sys::LocationManagerDelegate {
  public:
    LocationDelegate(std::function<void(bool granted)> completion, Completion superseded)
        : completion_(std::move(completion)), superseded_(std::move(superseded)) {}
    ~LocationDelegate() override {
        if (!hasCompletedCallback_) {
            superseded_();
        }
    }
    LocationDelegate(const LocationDelegate&) = delete;
    LocationDelegate& operator=(const LocationDelegate&) = delete;

    void locationManagerDidChangeAuthorization(sys::LocationManager& manager) override {
        complete(isGranted(manager.authorizationStatus()));
    }
    void locationManager(sys::LocationManager&, sys::AuthorizationStatus status) override {
        complete(isGranted(status));
    }

  private:
    void complete(bool granted) {
        if (hasCompletedCallback_) {
            return;
        }
        hasCompletedCallback_ = true;
        completion_(granted);
    }

    const std::function<void(bool granted)> completion_;
    const Completion superseded_;
    bool hasCompletedCallback_ = false;
};

PermissionHelper& PermissionHelper::shared() {
    struct Shared final : PermissionHelper {
        Shared() : PermissionHelper(sys::LocationManager::make()) {}
    };
    static platform::Immortal<std::shared_ptr<PermissionHelper>> helper(std::make_shared<Shared>());
    return *helper.get();
}

PermissionHelper::PermissionHelper(std::shared_ptr<sys::LocationManager> manager)
    : locationManager(std::move(manager)) {
    publishes(locationPermissionStatus);
    publishes(localNetworkPermissionStatus);
    // Removed in the destructor, after which the callback never runs.
    becameActive_ = sys::NotificationCenter::defaultCenter().addObserver(
        std::string(sys::Application::didBecomeActiveNotification),
        [this](const sys::Notification&) { applicationDidBecomeActive(); });
}

PermissionHelper::~PermissionHelper() {
    sys::NotificationCenter::defaultCenter().removeObserver(becameActive_);
}

void PermissionHelper::checkPermission(PermissionType type, Completion completion) {
    switch (type) {
        case PermissionType::location:
            checkLocationPermission(std::move(completion));
            return;
        case PermissionType::localNetwork:
            MainQueue::async([self = shared_from_this()] { self->checkLocalNetworkPermission(); });
            resume(completion);
            return;
    }
}

void PermissionHelper::checkLocationPermission(Completion completion) {
    ConcurrentExecutor::shared().async(
        [self = shared_from_this(), completion = std::move(completion)] {
            self->runLocationCheck(completion);
        });
}

void PermissionHelper::runLocationCheck(Completion completion) {
    const sys::AuthorizationStatus status = locationManager->authorizationStatus();
    if (status != sys::AuthorizationStatus::notDetermined) {
        // Restricted, denied, and any status the platform does not name, count as not granted.
        MainQueue::async([self = shared_from_this(), granted = isGranted(status)] {
            self->locationPermissionStatus.set(granted);
        });
        resume(completion);
        return;
    }

    // Ask and wait: the first answer publishes the status, then the check goes on at once. The
    // delegate holds the helper weakly, for the helper holds the delegate through its manager.
    auto delegate = std::make_shared<LocationDelegate>(
        [weak = weak_from_this(), completion](bool granted) {
            if (std::shared_ptr<PermissionHelper> self = weak.lock()) {
                MainQueue::async([self, granted] { self->locationPermissionStatus.set(granted); });
            }
            resume(completion);
        },
        [completion] { resume(completion); });
    locationManager->setDelegate(delegate);
    locationManager->requestWhenInUseAuthorization();
    locationManager->setAssociatedObject(kDelegateKey, std::move(delegate));
}

void PermissionHelper::checkLocalNetworkPermission() {
    sys::ServiceBrowser browser(
        {"_airplay._tcp", "local"},
        {.includePeerToPeer = true, .ipVersion = sys::ServiceBrowser::IpVersion::v4});
    browser.setStateUpdateHandler(
        [weak = weak_from_this()](const sys::ServiceBrowser::State& state) {
            using Kind = sys::ServiceBrowser::State::Kind;
            std::optional<bool> allowed;
            switch (state.kind) {
                case Kind::ready:
                    allowed = true;
                    break;
                case Kind::failed:
                case Kind::waiting:
                    allowed = false;
                    break;
                case Kind::setup:
                case Kind::cancelled:
                    return;
            }
            MainQueue::async([weak, allowed = *allowed] {
                if (std::shared_ptr<PermissionHelper> self = weak.lock()) {
                    self->localNetworkPermissionStatus.set(allowed);
                }
            });
        });
    browser.start(platform::SerialQueue(kBrowserQueueLabel));
}

void PermissionHelper::applicationDidBecomeActive() {
    ConcurrentExecutor::shared().async([weak = weak_from_this()] {
        std::shared_ptr<PermissionHelper> self = weak.lock();
        if (!self) {
            return;
        }
        // The local network only once the location check has ended.
        self->runLocationCheck([weak] {
            if (std::shared_ptr<PermissionHelper> helper = weak.lock()) {
                helper->checkPermission(PermissionType::localNetwork, nullptr);
            }
        });
    });
}

}  // namespace NuvKit
