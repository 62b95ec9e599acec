#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/system/AuthorizationStatus.h"

namespace platform::system {

class LocationManager;

// Which delegate entries hear one change. The system calls both; the test double may call one.
enum class AuthorizationCallbacks {
    both,  // `locationManagerDidChangeAuthorization`, then `locationManager(_:didChange…)`
    withoutStatus,  // `locationManagerDidChangeAuthorization` alone
    withStatus,     // `locationManager(_:didChangeAuthorization:)` alone
};

// One change of the app's location authorization, as the delegates hear it.
struct AuthorizationChange {
    AuthorizationStatus status = AuthorizationStatus::notDetermined;
    AuthorizationCallbacks callbacks = AuthorizationCallbacks::both;
};

// What the system knows of this app's location authorization and how it asks the user: the part of
// a location manager that differs between the desktop and the test double. One back-end is
// installed at start-up; every manager made afterwards uses it, and every manager that uses a
// back-end hears each change it announces.
//
// Threads: every member is safe on any thread. `announce` only queues the delegates' calls on the
// main queue. Managers hold their back-end strongly; the back-end holds its managers weakly.
class LocationBackend {
  public:
    virtual ~LocationBackend() = default;

    // The back-end of managers made from now on. Call it at start-up, before the first manager.
    static void install(std::shared_ptr<LocationBackend> backend);
    // The installed back-end; without an install, the desktop portal on the session bus.
    static std::shared_ptr<LocationBackend> installed();

    virtual AuthorizationStatus authorizationStatus() = 0;
    // Asks the user for when-in-use authorization and returns at once. The outcome reaches the
    // delegates through `announce`.
    virtual void requestWhenInUseAuthorization() = 0;

  protected:
    // Tells the delegate of every live manager of this back-end, on the main queue.
    void announce(AuthorizationChange change);

  private:
    friend class LocationManager;
    void attach(const std::shared_ptr<LocationManager>& manager);

    std::mutex mutex_;
    std::vector<std::weak_ptr<LocationManager>> managers_;
};

}  // namespace platform::system
