#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include "platform/dispatch/Immortal.h"

namespace platform::system {

// The back-end installed for one kind of system service: chosen at start-up, read whenever a
// service object is made. Lives until the process ends, for service objects are made and dropped
// while it exits. Safe on any thread.
template <class Backend>
class BackendInstallation {
  public:
    static BackendInstallation& shared() {
        static Immortal<BackendInstallation> instance;
        return instance.get();
    }

    void install(std::shared_ptr<Backend> backend) {
        std::lock_guard lock(mutex_);
        backend_ = std::move(backend);
    }

    // The installed back-end, or the one `makeDefault` makes when none was installed.
    template <class MakeDefault>
    std::shared_ptr<Backend> get(MakeDefault makeDefault) {
        std::lock_guard lock(mutex_);
        if (!backend_) {
            backend_ = makeDefault();
        }
        return backend_;
    }

  private:
    std::mutex mutex_;
    std::shared_ptr<Backend> backend_;
};

}  // namespace platform::system
