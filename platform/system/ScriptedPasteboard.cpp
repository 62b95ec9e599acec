/*
 * Fails each copy with the oldest scripted failure, or records its text when none is left, then
 * finishes it through the base's `deliver`.
 */
#include "platform/system/ScriptedPasteboard.h"

namespace platform::system {

void ScriptedPasteboard::scriptFailure(PasteboardError error) {
    std::lock_guard lock(mutex_);
    failures_.push_back(std::move(error));
}

std::vector<std::string> ScriptedPasteboard::copied() const {
    std::lock_guard lock(mutex_);
    return copied_;
}

void ScriptedPasteboard::setString(std::string text, Completion completion) {
    std::optional<PasteboardError> failure;
    {
        std::lock_guard lock(mutex_);
        // A failed copy is not recorded, so `copied` lists only the texts that succeeded.
        if (!failures_.empty()) {
            failure = std::move(failures_.front());
            failures_.pop_front();
        } else {
            copied_.push_back(std::move(text));
        }
    }
    deliver(std::move(completion), std::move(failure));
}

}  // namespace platform::system
