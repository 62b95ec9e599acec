#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/system/AuthorizationStatus.h"
#include "platform/system/LocationBackend.h"
#include "platform/system/LocationManagerDelegate.h"

namespace platform::system {

// The app's door to location authorization: reads the status, asks the user for when-in-use
// permission and tells its delegate of every change.
//
// Threads: every member is safe on any thread. Delegate entries run on the main queue, one block
// per change holding both entries, in the order the back-end announced the changes; nothing reaches
// a delegate while the main queue does not run. `authorizationStatus()` may ask a system service
// and wait for its answer, so the main thread should not call it in a loop.
//
// Ownership: a manager is shared (`make`) and lives as long as someone holds it; a change queued
// for a manager that is gone is dropped. The delegate is held weakly, as on the phone: whoever sets
// it keeps it alive, for instance as an associated object of the manager. Associated objects are
// held strongly until the manager dies or another value is set under the same key.
class LocationManager : public std::enable_shared_from_this<LocationManager> {
  public:
    // A manager over the installed back-end.
    static std::shared_ptr<LocationManager> make();
    static std::shared_ptr<LocationManager> make(std::shared_ptr<LocationBackend> backend);

    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    AuthorizationStatus authorizationStatus() const;
    // Asks for when-in-use authorization and returns at once; the answer reaches the delegate. On
    // the desktop every request ends in one change: the user's answer, or the status that holds
    // when it was decided already.
    void requestWhenInUseAuthorization();

    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate);
    std::shared_ptr<LocationManagerDelegate> delegate() const;

    // Keeps `value` alive under `key` until the manager dies or another value is set under the same
    // key; an empty `value` releases the one held. A released value is destroyed outside the
    // manager's lock, so its destructor may call the manager.
    void setAssociatedObject(const std::string& key, std::shared_ptr<void> value);

  private:
    friend class LocationBackend;
    explicit LocationManager(std::shared_ptr<LocationBackend> backend);

    // On the main queue: calls the delegate's entries for one change.
    void deliver(const AuthorizationChange& change);

    const std::shared_ptr<LocationBackend> backend_;
    mutable std::mutex mutex_;
    std::weak_ptr<LocationManagerDelegate> delegate_;
    std::map<std::string, std::shared_ptr<void>, std::less<>> associatedObjects_;
};

}  // namespace platform::system
