#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Notification.h"

namespace platform::system {

// Hands posted notifications to the observers of their name, synchronously, on the posting thread.
//
// Threads: every member is safe on any thread. Observers are called in the order they were added,
// outside the centre's lock, so a callback may post, add and remove observers. Once
// `removeObserver` has returned, the removed callback is not running on any other thread and never
// runs again (when a callback removes itself, the removal returns at once). So a callback must not
// hold a lock that the remover holds while removing.
//
// Ownership: the centre owns each callback from `addObserver` until `removeObserver` (or the
// centre's end). `defaultCenter()` lives until the process ends.
class NotificationCenter {
  public:
    using Callback = std::function<void(const Notification&)>;

    // A registration, for `removeObserver`. Zero is never handed out.
    using ObserverToken = std::uint64_t;

    static NotificationCenter& defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Calls `callback` for every notification named `name` posted afterwards; with `object` set,
    // only for those that this object posts.
    ObserverToken addObserver(std::string name, Callback callback, const void* object = nullptr);
    // Unknown or already removed tokens are ignored.
    void removeObserver(ObserverToken token);

    void post(std::string_view name, const void* object = nullptr);

  private:
    struct Observer;

    std::mutex mutex_;
    std::vector<std::shared_ptr<Observer>> observers_;
    ObserverToken lastToken_ = 0;
};

}  // namespace platform::system
