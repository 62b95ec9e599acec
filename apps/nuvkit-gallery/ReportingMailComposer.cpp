/*
 * Turns each draft into effect lines, then wraps the caller's completion so that the outcome is
 * logged before it is handed on. The same wrapper goes to the desktop composer when there is one.
 * Otherwise it is finished at once with saved, so both paths log a mail-result line.
 */
#include "apps/nuvkit-gallery/ReportingMailComposer.h"

#include <string>

namespace nuvkit::gallery {

namespace sys = platform::system;

namespace {

// Values outside the four listed results fall through to "unknown".
std::string resultName(sys::MailComposeResult result) {
    switch (result) {
        case sys::MailComposeResult::cancelled:
            return "cancelled";
        case sys::MailComposeResult::saved:
            return "saved";
        case sys::MailComposeResult::sent:
            return "sent";
        case sys::MailComposeResult::failed:
            return "failed";
    }
    return "unknown";
}

}  // namespace

void ReportingMailComposer::compose(sys::MailDraft draft, Completion completion) {
    // Recipients "a@x" and "b@y" give "a@x,b@y". With no recipients the line says "-", and the
    // subject follows after a space only when it is non-empty.
    std::string recipients;
    for (const std::string& recipient : draft.toRecipients) {
        recipients += (recipients.empty() ? "" : ",") + recipient;
    }
    effects_.line("mail", (recipients.empty() ? "-" : recipients) +
                              (draft.subject.empty() ? "" : " " + draft.subject));
    if (!draft.body.empty()) {
        effects_.line("mail-body", draft.body);
    }
    EffectLog* effects = &effects_;
    // An error outcome is logged as "error " plus its message. A missing completion is skipped, so
    // the log line is written even when nobody waits for the result.
    auto report = [effects, completion = std::move(completion)](Outcome outcome) {
        effects->line("mail-result",
                      outcome ? resultName(outcome.value()) : "error " + outcome.error().message);
        if (completion) {
            completion(std::move(outcome));
        }
    };
    if (desktop_) {
        desktop_->compose(std::move(draft), std::move(report));
        return;
    }
    deliver(std::move(report), sys::MailComposeResult::saved);
}

}  // namespace nuvkit::gallery
