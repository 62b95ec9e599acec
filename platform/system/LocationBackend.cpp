/*
 * Routes location back-ends through a process-wide `Installed` slot whose default is
 * `PortalLocationBackend`, and fans each announced change out to the managers attached to a
 * back-end. Managers are kept as weak pointers under the mutex, and each live one gets its own
 * main-queue block.
 */
#include "platform/system/LocationBackend.h"

#include <algorithm>
#include <utility>

#include "platform/dispatch/MainQueue.h"
#include "platform/system/Installed.h"
#include "platform/system/LocationManager.h"
#include "platform/system/PortalLocationBackend.h"

namespace platform::system {

void LocationBackend::install(std::shared_ptr<LocationBackend> backend) {
    Installed<LocationBackend, PortalLocationBackend>::process().install(std::move(backend));
}

std::shared_ptr<LocationBackend> LocationBackend::installed() {
    return Installed<LocationBackend, PortalLocationBackend>::process().get();
}

void LocationBackend::announce(AuthorizationChange change) {
    std::lock_guard lock(mutex_);
    for (const std::weak_ptr<LocationManager>& manager : managers_) {
        if (manager.expired()) {
            continue;
        }
        // The block locks the weak pointer again, since the manager may die between queuing and
        // running.
        MainQueue::async([manager, change] {
            if (std::shared_ptr<LocationManager> alive = manager.lock()) {
                alive->deliver(change);
            }
        });
    }
}

void LocationBackend::attach(const std::shared_ptr<LocationManager>& manager) {
    std::lock_guard lock(mutex_);
    // Expired entries are pruned on each attach, so the list does not keep growing with dead
    // managers.
    std::erase_if(managers_,
                  [](const std::weak_ptr<LocationManager>& known) { return known.expired(); });
    managers_.push_back(manager);
}

}  // namespace platform::system
