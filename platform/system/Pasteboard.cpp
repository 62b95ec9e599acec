/*
 * Routes the static pasteboard calls to whichever back-end is installed for the process, and gives
 * back-ends one way to report a copy's result on the main queue.
 */
#include "platform/system/Pasteboard.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/system/DesktopPasteboard.h"
#include "platform/system/Installed.h"

namespace platform::system {

using InstalledPasteboard = Installed<Pasteboard, DesktopPasteboard>;

std::shared_ptr<Pasteboard> Pasteboard::general() {
    return InstalledPasteboard::process().get();
}

void Pasteboard::install(std::shared_ptr<Pasteboard> pasteboard) {
    InstalledPasteboard::process().install(std::move(pasteboard));
}

Pasteboard::~Pasteboard() = default;

void Pasteboard::deliver(Completion completion, std::optional<PasteboardError> error) {
    if (!completion) {
        return;
    }
    // The completion is queued here, never called in place, even when a back-end calls this from
    // inside setString; the error is moved into the task.
    MainQueue::async([completion = std::move(completion), error = std::move(error)]() mutable {
        completion(std::move(error));
    });
}

}  // namespace platform::system
