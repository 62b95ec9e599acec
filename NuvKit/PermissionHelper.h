#pragma once

// Tells a host app whether it may use the device's location and whether it may reach the local
// network, each as a published Boolean that the host's views observe. A location check reads the
// location manager's authorization status and, while none is decided, asks the user for
// when-in-use permission and waits for the first answer; a local-network check starts a Bonjour
// browse and takes the browser's state for the answer. Both are checked again each time the
// application becomes active: location first, the local network once that check has ended.
//
// Threads: the checks run on the shared executor and publish every status in a block on the main
// queue, never directly; their completions run on the executor. The local-network check itself
// runs on the caller's thread and its browser on a serial queue of its own. Read the statuses on
// the main thread (or take their value, safe anywhere); write them there.
//
// A location check waits for the first delegate callback without a time-out. When a second check
// finds the status still not determined while an earlier one waits, the newer delegate replaces
// the earlier one, and the earlier check ends there without publishing anything: its completion
// runs (a became-active check goes on to the local network), and the newer check's answer sets the
// status. So no check is left waiting for a callback that can no longer come.
//
// Ownership: one helper, `shared()`, made on first use on whatever thread touches it, for the rest
// of the process. It owns its location manager; each waiting check's delegate is kept alive as an
// associated object of the manager under "delegateReference". Browsers keep themselves alive and
// are never cancelled; they hold the helper weakly.

#include <functional>
#include <memory>

#include "NuvKit/PermissionType.h"
#include "platform/foundation/ObservableObject.h"
#include "platform/foundation/Published.h"
#include "platform/system/LocationManager.h"
#include "platform/system/NotificationCenter.h"

namespace NuvKit {

class PermissionHelper : public platform::ObservableObject,
                         public std::enable_shared_from_this<PermissionHelper> {
  public:
    // Runs on the shared executor when a check has ended.
    using Completion = std::function<void()>;

    static PermissionHelper& shared();

    ~PermissionHelper() override;

    // The last location check found the status authorized always or when in use.
    platform::Published<bool> locationPermissionStatus{false};
    // The last local-network browser that changed state reported ready.
    platform::Published<bool> localNetworkPermissionStatus{false};
    const std::shared_ptr<platform::system::LocationManager> locationManager;

    // Location: runs the location check and completes when it has ended (after the user's first
    // answer, when none was decided). Local network: schedules the local-network check on the
    // main queue and completes at once, before any status is known. `completion` may be empty.
    void checkPermission(PermissionType type, Completion completion);
    // Starts one browse for "_airplay._tcp" in "local" (IPv4, peer-to-peer allowed) and returns
    // at once; every later ready, failed or waiting state of that browser publishes the status.
    void checkLocalNetworkPermission();

  protected:
    // Made by `shared()` with a manager over the installed location back-end; a test derives to
    // make a helper of its own.
    explicit PermissionHelper(std::shared_ptr<platform::system::LocationManager> manager);

    // Reads the status and publishes it, or asks and waits; completes when it has ended.
    void checkLocationPermission(Completion completion);

  private:
    class LocationDelegate;

    // On the executor.
    void runLocationCheck(Completion completion);
    void applicationDidBecomeActive();

    platform::system::NotificationCenter::ObserverToken becameActive_ = 0;
};

}  // namespace NuvKit
