#pragma once

#include <mutex>
#include <vector>

#include "platform/system/SystemSoundPlayer.h"

namespace platform::system {

// The sound player for tests: plays nothing and records each sound asked for, in order.
//
// Threads: every member is safe on any thread.
class RecordingSoundPlayer : public SystemSoundPlayer {
  public:
    void play(SystemSoundID sound) override {
        std::lock_guard lock(mutex_);
        played_.push_back(sound);
    }

    std::vector<SystemSoundID> played() const {
        std::lock_guard lock(mutex_);
        return played_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<SystemSoundID> played_;
};

}  // namespace platform::system
