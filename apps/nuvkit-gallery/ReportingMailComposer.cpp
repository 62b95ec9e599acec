#include "apps/nuvkit-gallery/ReportingMailComposer.h"

#include <string>

namespace nuvkit::gallery {

namespace sys = platform::system;

void ReportingMailComposer::compose(sys::MailDraft draft, Completion completion) {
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
    deliver(
        [effects, completion = std::move(completion)](Outcome outcome) {
            effects->line("mail-result", "saved");
            if (completion) {
                completion(std::move(outcome));
            }
        },
        sys::MailComposeResult::saved);
}

}  // namespace nuvkit::gallery
