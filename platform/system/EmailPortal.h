#pragma once

#include <cstdint>
#include <string>

#include "platform/system/MailDraft.h"

namespace platform::system {

// The XDG desktop portal's e-mail interface (org.freedesktop.portal.Email) on the session bus,
// which hands a draft to the user's mail client. Used by `DesktopMailComposer`.
//
// The session bus is the one that `BusConnection::sessionAddress` names; without one, the portal is
// unavailable.
//
// Threads: `compose` blocks its thread until the portal answers, which may take as long as the
// user keeps the portal's dialogue open, or until the portal leaves the bus or the bus closes; it
// runs GLib's main context of its own on that thread and opens a connection of its own, which it
// closes before it returns. Any thread may call it.
class EmailPortal {
  public:
    struct Answer {
        enum class Kind {
            answered,     // the portal answered with `response`
            unavailable,  // no session bus, or no portal with an e-mail interface on it
            failed,       // the portal refused the draft or went away before it answered
        };
        Kind kind;
        // The portal's response: 0 the mail client took the draft, 1 the user cancelled, 2 other.
        std::uint32_t response = 0;
        // For `unavailable` and `failed`: why.
        std::string reason;
    };

    static Answer compose(const MailDraft& draft);
};

}  // namespace platform::system
