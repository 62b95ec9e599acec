#pragma once

#include "platform/system/AuthorizationStatus.h"

namespace platform::system {

class LocationManager;

// Learns of changes to the app's location authorization: when the user answers a request, and when
// a request finds the status decided already. Both entries are optional (they do nothing unless
// overridden); the platform calls both for each change, the one without the status first.
//
// Threads: every entry runs on the main queue (see `LocationManager`).
class LocationManagerDelegate {
  public:
    virtual ~LocationManagerDelegate() = default;

    // The authorization changed; `manager.authorizationStatus()` reads the status that holds now.
    virtual void locationManagerDidChangeAuthorization(LocationManager& manager) {
        static_cast<void>(manager);
    }
    // The same change, with the status that it reports.
    virtual void locationManager(LocationManager& manager,
                                 AuthorizationStatus didChangeAuthorization) {
        static_cast<void>(manager);
        static_cast<void>(didChangeAuthorization);
    }
};

}  // namespace platform::system
