#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include "platform/dispatch/Immortal.h"

namespace platform::system {

// The back-end of type T that a system service uses, chosen at start-up: the one that the host or
// a test installed, or else a `Default` made on first use.
//
// Threads: every member is safe on any thread. A caller keeps the back-end it got alive for as long
// as it uses it, even when another is installed meanwhile. `process()` lives until the process
// ends, so that it can be reached while the process exits.
template <class T, class Default>
class Installed {
  public:
    static Installed& process() {
        static Immortal<Installed> installed;
        return installed.get();
    }

    std::shared_ptr<T> get() {
        std::lock_guard lock(mutex_);
        if (!current_) {
            current_ = std::make_shared<Default>();
        }
        return current_;
    }

    // Null goes back to the default, made anew on the next `get()`.
    void install(std::shared_ptr<T> backEnd) {
        // The previous back-end is released after the lock, for its destructor may take a while.
        std::shared_ptr<T> previous;
        {
            std::lock_guard lock(mutex_);
            previous = std::exchange(current_, std::move(backEnd));
        }
    }

  private:
    std::mutex mutex_;
    std::shared_ptr<T> current_;
};

}  // namespace platform::system
