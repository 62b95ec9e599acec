/*
 * Plays system sounds through a process-wide player held in one `Installed` slot, with the
 * Canberra player as its second type; `install` replaces the player that later `play` calls look
 * up.
 */
#include "platform/system/SystemSound.h"

#include "platform/system/CanberraSoundPlayer.h"
#include "platform/system/Installed.h"

namespace platform::system {

using InstalledPlayer = Installed<SystemSoundPlayer, CanberraSoundPlayer>;

void SystemSound::play(SystemSoundID sound) {
    player()->play(sound);
}

std::shared_ptr<SystemSoundPlayer> SystemSound::player() {
    return InstalledPlayer::process().get();
}

void SystemSound::install(std::shared_ptr<SystemSoundPlayer> player) {
    InstalledPlayer::process().install(std::move(player));
}

}  // namespace platform::system
