#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/system/PasteboardError.h"

namespace platform::system {

// The system's clipboard, for texts. The back-end is chosen at start-up: `install` one (a test
// installs a `ScriptedPasteboard`), or `general()` makes a `DesktopPasteboard` on first use.
//
// Threads: every member is safe on any thread. `setString` returns at once; its completion runs
// exactly once, on the main queue, never before `setString` has returned, with none when the text
// is on the clipboard and the error otherwise. A copy counts as work in flight until its completion
// is queued.
//
// Ownership: `general()` hands out a shared owner of the installed pasteboard.
class Pasteboard {
  public:
    using Completion = std::function<void(std::optional<PasteboardError> error)>;

    static std::shared_ptr<Pasteboard> general();
    // Null goes back to the desktop's clipboard.
    static void install(std::shared_ptr<Pasteboard> pasteboard);

    virtual ~Pasteboard();

    // Puts `text` on the clipboard in place of what was there. `completion` may be empty.
    virtual void setString(std::string text, Completion completion) = 0;

  protected:
    // Queues `completion`, when there is one, with `error` on the main queue.
    static void deliver(Completion completion, std::optional<PasteboardError> error);
};

}  // namespace platform::system
