/*
 * Reaches the installed composer through a process-wide `Installed` slot that makes a
 * `DesktopMailComposer` when none was installed, and gives subclasses `deliver` for handing
 * results back.
 */
#include "platform/system/MailComposer.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/system/DesktopMailComposer.h"
#include "platform/system/Installed.h"

namespace platform::system {

using InstalledMailComposer = Installed<MailComposer, DesktopMailComposer>;

std::shared_ptr<MailComposer> MailComposer::shared() {
    return InstalledMailComposer::process().get();
}

void MailComposer::install(std::shared_ptr<MailComposer> composer) {
    InstalledMailComposer::process().install(std::move(composer));
}

MailComposer::~MailComposer() = default;

void MailComposer::deliver(Completion completion, Outcome outcome) {
    if (!completion) {
        return;
    }
    // Queuing keeps the completion off the caller's stack even when the outcome is ready at once.
    MainQueue::async([completion = std::move(completion), outcome = std::move(outcome)]() mutable {
        completion(std::move(outcome));
    });
}

}  // namespace platform::system
