#pragma once

#include <optional>

#include "platform/system/MailComposeError.h"
#include "platform/system/MailComposeResult.h"

namespace platform::system {

class MailComposeViewController;

// Told how a mail composer ended, on the main thread. A composer holds its delegate weakly.
class MailComposeViewControllerDelegate {
  public:
    virtual ~MailComposeViewControllerDelegate() = default;

    // `result` is how the person finished; with an error, the composer failed (`result` is then
    // `failed`).
    virtual void mailComposeController(MailComposeViewController& controller,
                                       MailComposeResult result,
                                       const std::optional<MailComposeError>& error) = 0;
};

}  // namespace platform::system
