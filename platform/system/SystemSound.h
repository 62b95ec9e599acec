#pragma once

#include <memory>

#include "platform/system/SystemSoundPlayer.h"

namespace platform::system {

// Plays the short sounds of the system, such as a key's click, without waiting for them. The
// player is chosen at start-up: `install` one (a test installs a `RecordingSoundPlayer`), or the
// first `play` makes a `CanberraSoundPlayer`. A sound that cannot play is skipped; it never stops
// the caller.
//
// Threads: every member is safe on any thread. `player()` hands out a shared owner.
class SystemSound {
  public:
    static void play(SystemSoundID sound);

    static std::shared_ptr<SystemSoundPlayer> player();
    // Null goes back to the desktop player.
    static void install(std::shared_ptr<SystemSoundPlayer> player);
};

}  // namespace platform::system
