#pragma once

// A location-manager delegate that writes down each entry it hears, in order, with the status the
// entry reported (for the entry without one: the status that the manager read at that moment).

#include <cstddef>
#include <ostream>
#include <vector>

#include "platform/dispatch/MainQueue.h"
#include "platform/system/LocationManager.h"

namespace platform::system {

struct Heard {
    enum class Entry { didChangeAuthorization, didChangeAuthorizationStatus };
    Entry entry;
    AuthorizationStatus status;
    bool operator==(const Heard&) const = default;
};

inline void PrintTo(const Heard& heard, std::ostream* out) {
    *out << (heard.entry == Heard::Entry::didChangeAuthorization ? "didChange(read "
                                                                 : "didChange(told ")
         << rawValue(heard.status) << ")";
}

// The entry without the status, which read `status`.
inline Heard read(AuthorizationStatus status) {
    return {Heard::Entry::didChangeAuthorization, status};
}
// The entry that was told `status`.
inline Heard told(AuthorizationStatus status) {
    return {Heard::Entry::didChangeAuthorizationStatus, status};
}

class RecordingDelegate : public LocationManagerDelegate {
  public:
    // Stops the main queue's run once `count` entries have been heard.
    explicit RecordingDelegate(std::size_t stopAfter = 0) : stopAfter_(stopAfter) {}

    void locationManagerDidChangeAuthorization(LocationManager& manager) override {
        record(read(manager.authorizationStatus()));
    }
    void locationManager(LocationManager&, AuthorizationStatus status) override {
        record(told(status));
    }

    // Main thread only.
    std::vector<Heard> heard;
    bool allOnMainThread = true;

  private:
    void record(Heard entry) {
        allOnMainThread = allOnMainThread && MainQueue::isMainThread();
        heard.push_back(entry);
        if (heard.size() == stopAfter_) {
            MainQueue::stop();
        }
    }

    std::size_t stopAfter_;
};

}  // namespace platform::system
