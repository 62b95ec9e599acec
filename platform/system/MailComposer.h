#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/Result.h"
#include "platform/system/MailComposeError.h"
#include "platform/system/MailComposeResult.h"
#include "platform/system/MailDraft.h"

namespace platform::system {

// Offers the user a prepared mail draft in the system's mail client and tells how it ended. The
// back-end is chosen at start-up: `install` one (a test installs a `ScriptedMailComposer`), or
// `shared()` makes a `DesktopMailComposer` on first use.
//
// Threads: every member is safe on any thread. `compose` returns at once; its completion runs
// exactly once, on the main queue, never before `compose` has returned, with either how the user
// finished or an error. A compose counts as work in flight until its completion is queued.
//
// Ownership: `shared()` hands out a shared owner of the installed composer. A compose under way
// holds what it needs itself, so it may outlive its composer.
class MailComposer {
  public:
    using Outcome = Result<MailComposeResult, MailComposeError>;
    using Completion = std::function<void(Outcome)>;

    static std::shared_ptr<MailComposer> shared();
    // Null goes back to the desktop composer.
    static void install(std::shared_ptr<MailComposer> composer);

    virtual ~MailComposer();

    // `completion` may be empty.
    virtual void compose(MailDraft draft, Completion completion) = 0;

  protected:
    // Queues `completion`, when there is one, with `outcome` on the main queue.
    static void deliver(Completion completion, Outcome outcome);
};

}  // namespace platform::system
