#pragma once

#include "platform/dispatch/SerialQueue.h"
#include "platform/system/Pasteboard.h"

namespace platform::system {

// The desktop's clipboard, through the helper program of its display server: `wl-copy` where a
// Wayland compositor runs (WAYLAND_DISPLAY is set), else `xclip` where an X server runs (DISPLAY
// is set). The helper stays in the background to hand the text to whoever pastes it, as the
// display server wants of a clipboard's owner, so the text outlives this process.
//
// Failures say what is missing: no display server ("no desktop clipboard: ..."), a helper that is
// not installed ("... xclip is not installed"), or one that gave up (its exit status).
//
// Threads: as `Pasteboard`. Copies run one at a time on a serial queue of their own; the helper
// starts from an argument vector, never through a shell.
class DesktopPasteboard : public Pasteboard {
  public:
    DesktopPasteboard();

    void setString(std::string text, Completion completion) override;

  private:
    SerialQueue copies_;
};

}  // namespace platform::system
