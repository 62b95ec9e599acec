#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "platform/system/MailComposer.h"

namespace platform::system {

// The mail composer for tests: shows nothing, records every draft in order, and finishes each
// compose with the next scripted outcome (a finish result or an error). A compose with no outcome
// left finishes with an error that says so.
//
// Threads: every member is safe on any thread; completions run on the main queue, as the desktop's
// do.
class ScriptedMailComposer : public MailComposer {
  public:
    void script(Outcome outcome);

    std::vector<MailDraft> drafts() const;

    void compose(MailDraft draft, Completion completion) override;

  private:
    mutable std::mutex mutex_;
    std::deque<Outcome> outcomes_;
    std::vector<MailDraft> drafts_;
};

}  // namespace platform::system
