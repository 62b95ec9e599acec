/*
 * Runs each compose on a detached thread that blocks in `EmailPortal::compose` and maps the
 * portal's answer to a result. When the portal is unavailable, it falls back on the main queue to
 * opening a mailto: address through `Application::shared()`. Every outcome reaches the caller
 * through `deliver`. The `WorkInFlight` token lives in the thread's lambda, so it is held until
 * the work ends.
 */
#include "platform/system/DesktopMailComposer.h"

#include <string>
#include <system_error>
#include <thread>

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/WorkInFlight.h"
#include "platform/system/Application.h"
#include "platform/system/EmailPortal.h"
#include "platform/system/MailtoURL.h"

namespace platform::system {

void DesktopMailComposer::compose(MailDraft draft, Completion completion) {
    // The completion is copied, not moved, so the catch below still holds one if the thread cannot
    // start.
    auto work = [draft = std::move(draft), completion, token = WorkInFlight::begin()]() mutable {
        const auto answer = EmailPortal::compose(draft);
        switch (answer.kind) {
            case EmailPortal::Answer::Kind::answered:
                // Portal response 0 means the client took the draft and 1 that the user cancelled;
                // any other, such as 2, gives the error "portal response 2".
                if (answer.response == 0) {
                    return deliver(std::move(completion), MailComposeResult::saved);
                }
                if (answer.response == 1) {
                    return deliver(std::move(completion), MailComposeResult::cancelled);
                }
                return deliver(std::move(completion),
                               MailComposeError{"the mail client did not take the draft (portal "
                                                "response " +
                                                std::to_string(answer.response) + ")"});
            case EmailPortal::Answer::Kind::failed:
                return deliver(std::move(completion), MailComposeError{answer.reason});
            case EmailPortal::Answer::Kind::unavailable:
                // Only unavailable falls through to the mailto: fallback below.
                break;
        }
        // The portal's reason is kept and put before any fallback error, so the message names both
        // failures.
        MainQueue::async([draft = std::move(draft), completion = std::move(completion),
                          reason = answer.reason]() mutable {
            const auto application = Application::shared();
            const std::string url = mailtoURL(draft);
            // Checking first reports a missing handler at once, with its own message, instead of
            // as a failed launch.
            if (!application->canOpenURL(url)) {
                return deliver(
                    std::move(completion),
                    MailComposeError{reason + "; no application opens mailto: addresses"});
            }
            application->open(url, [completion = std::move(completion), reason](bool opened) {
                if (opened) {
                    // A started handler counts as saved, since nothing more is learned about the
                    // mail.
                    return deliver(completion, MailComposeResult::saved);
                }
                deliver(completion,
                        MailComposeError{reason + "; the application for mailto: addresses did "
                                                  "not start"});
            });
        });
    };
    try {
        // Detached, so `compose` returns at once and the thread alone owns the draft and its copy
        // of the completion.
        std::thread(std::move(work)).detach();
    } catch (const std::system_error& error) {
        deliver(
            std::move(completion),
            MailComposeError{std::string("cannot start a thread for the draft: ") + error.what()});
    }
}

}  // namespace platform::system
