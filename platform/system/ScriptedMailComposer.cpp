/*
 * Pairs each composed draft with the oldest scripted outcome, first in first out, recording the
 * draft under the mutex and finishing through the base's `deliver`.
 */
#include "platform/system/ScriptedMailComposer.h"

namespace platform::system {

void ScriptedMailComposer::script(Outcome outcome) {
    std::lock_guard lock(mutex_);
    outcomes_.push_back(std::move(outcome));
}

std::vector<MailDraft> ScriptedMailComposer::drafts() const {
    std::lock_guard lock(mutex_);
    return drafts_;
}

void ScriptedMailComposer::compose(MailDraft draft, Completion completion) {
    // This error is kept when no outcome is queued, so an unscripted compose finishes with it.
    Outcome outcome = MailComposeError{"no outcome scripted for this draft"};
    {
        std::lock_guard lock(mutex_);
        drafts_.push_back(std::move(draft));
        if (!outcomes_.empty()) {
            outcome = std::move(outcomes_.front());
            outcomes_.pop_front();
        }
    }
    deliver(std::move(completion), std::move(outcome));
}

}  // namespace platform::system
