#pragma once

#include <cstdint>

namespace platform::system {

// A system sound, by the phone system's number (1123 a key click, 1155 the delete key's click).
using SystemSoundID = std::uint32_t;

// What plays system sounds: the desktop's sound server (`CanberraSoundPlayer`) or a recorder for
// tests (`RecordingSoundPlayer`). `SystemSound` hands each request to the installed one.
//
// Threads: `play` is safe on any thread and returns at once; the sound plays on its own.
class SystemSoundPlayer {
  public:
    virtual ~SystemSoundPlayer() = default;

    virtual void play(SystemSoundID sound) = 0;
};

}  // namespace platform::system
