#pragma once

#include <memory>

// The mail composer without a desktop: reports each draft as "mail RECIPIENTS SUBJECT" (the
// recipients joined by commas, "-" for none; a body, when there is one, as a further line
// "mail-body BODY"), and finishes each compose as a mail client that took the draft does, with
// `saved`, reported as "mail-result saved" once it is handed back. Main thread.

#include "apps/nuvkit-gallery/EffectLog.h"
#include "platform/system/MailComposer.h"

namespace nuvkit::gallery {

class ReportingMailComposer final : public platform::system::MailComposer {
  public:
    // Without a desktop composer every draft finishes as saved; with one, as that one says.
    ReportingMailComposer(EffectLog& effects,
                          std::shared_ptr<platform::system::MailComposer> desktop)
        : effects_(effects), desktop_(std::move(desktop)) {}

    void compose(platform::system::MailDraft draft, Completion completion) override;

  private:
    EffectLog& effects_;
    std::shared_ptr<platform::system::MailComposer> desktop_;
};

}  // namespace nuvkit::gallery
