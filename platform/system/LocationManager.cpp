/*
 * Forwards status reads and authorization requests to the shared back-end it was made with, and
 * keeps a weakly held delegate and strongly held associated objects under one mutex. `make`
 * attaches each new manager to its back-end, so announced changes come back through `deliver` on
 * the main queue.
 */
#include "platform/system/LocationManager.h"

#include <utility>

namespace platform::system {

std::shared_ptr<LocationManager> LocationManager::make() {
    return make(LocationBackend::installed());
}

std::shared_ptr<LocationManager> LocationManager::make(std::shared_ptr<LocationBackend> backend) {
    // Built with `new` because the constructor is private; the manager must already be shared
    // before `attach` can store a weak pointer to it.
    std::shared_ptr<LocationManager> manager(new LocationManager(std::move(backend)));
    manager->backend_->attach(manager);
    return manager;
}

LocationManager::LocationManager(std::shared_ptr<LocationBackend> backend)
    : backend_(std::move(backend)) {}

AuthorizationStatus LocationManager::authorizationStatus() const {
    return backend_->authorizationStatus();
}

void LocationManager::requestWhenInUseAuthorization() {
    backend_->requestWhenInUseAuthorization();
}

void LocationManager::setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

std::shared_ptr<LocationManagerDelegate> LocationManager::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void LocationManager::setAssociatedObject(const std::string& key, std::shared_ptr<void> value) {
    std::shared_ptr<void> released;
    std::lock_guard lock(mutex_);
    auto held = associatedObjects_.find(key);
    if (held != associatedObjects_.end()) {
        released = std::move(held->second);
        // An empty value under a known key erases the entry instead of storing null; under an
        // unknown key it does nothing.
        if (value) {
            held->second = std::move(value);
        } else {
            associatedObjects_.erase(held);
        }
    } else if (value) {
        associatedObjects_.emplace(key, std::move(value));
    }
    // `released` dies after the lock is let go (declared before it).
}

void LocationManager::deliver(const AuthorizationChange& change) {
    std::shared_ptr<LocationManagerDelegate> current = delegate();
    if (!current) {
        return;
    }
    // `both` passes both tests, so the entry without the status runs first, then the one with it;
    // `withStatus` skips the first and `withoutStatus` the second.
    if (change.callbacks != AuthorizationCallbacks::withStatus) {
        current->locationManagerDidChangeAuthorization(*this);
    }
    if (change.callbacks != AuthorizationCallbacks::withoutStatus) {
        current->locationManager(*this, change.status);
    }
}

}  // namespace platform::system
