#pragma once

#include "platform/system/MailComposer.h"

namespace platform::system {

// Hands drafts to the desktop's mail client: through the XDG desktop portal's e-mail interface on
// the session bus where a portal serves it, or else as a mailto: address (see `mailtoURL`) to the
// application that `Application::shared()` opens such addresses with.
//
// The desktop never says whether a mail went out: the portal only says that the mail client took
// the draft or that the user cancelled, and a mailto: handler says nothing at all once it started.
// So a compose finishes with what was seen, never with `sent`:
//   - the portal took the draft (response 0), or the mailto: handler started: `saved`;
//   - the user cancelled in the portal (response 1): `cancelled`;
//   - anything else is an error that says why: the portal's other answers, a portal that refused
//     the draft or went away, and, with no session bus or no portal, no mailto: handler or one
//     that did not start (the message names both reasons).
//
// Threads: as `MailComposer`. Each compose waits for the portal on a thread of its own, which ends
// with the compose; the mailto: step runs on the main queue.
class DesktopMailComposer : public MailComposer {
  public:
    void compose(MailDraft draft, Completion completion) override;
};

}  // namespace platform::system
