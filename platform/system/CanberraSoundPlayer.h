#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/dispatch/SerialQueue.h"
#include "platform/system/SystemSoundPlayer.h"

namespace platform::system {

// Plays system sounds through libcanberra, which hands them to the desktop's sound server
// (PulseAudio, PipeWire) or to ALSA. Sound N is the file "N.wav" in the sounds folder, by default
// the "sounds" folder of the "System" bundle, where the build puts 1123.wav and 1155.wav.
//
// A sound that cannot play, because its file is missing or no sound server or device takes it, is
// skipped: `lastFailure()` tells why, and standard error gets one line ("SystemSound: ...") the
// first time each reason occurs. Nothing else happens; the caller never learns of it.
//
// Threads: every member is safe on any thread. `play` returns at once; the player hands the sounds
// to libcanberra one at a time, in order, on a serial queue of its own, where it also opens its
// libcanberra context on the first sound (and again after a failed opening). Sounds asked for
// before the player's end are still handed on after it.
class CanberraSoundPlayer : public SystemSoundPlayer {
  public:
    struct Failure {
        SystemSoundID sound;
        std::string message;
    };

    static std::filesystem::path defaultSoundsFolder();

    explicit CanberraSoundPlayer(std::filesystem::path soundsFolder = defaultSoundsFolder());

    void play(SystemSoundID sound) override;

    // Why the latest sound handed on could not play; none when it went to the sound server (and
    // before the first sound).
    std::optional<Failure> lastFailure() const;

  private:
    struct Engine;
    std::shared_ptr<Engine> engine_;
    SerialQueue queue_;
};

}  // namespace platform::system
