#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/system/MailComposeViewControllerDelegate.h"
#include "platform/system/MailDraft.h"
#include "platform/ui/ViewRepresentable.h"

namespace platform::system {

// The mail composer as a screen: it shows the draft it was given and, when it first comes on
// screen, hands the draft to the person's mail client through the installed `MailComposer`. How
// that ends (what the mail composer observed, or its error) goes to the delegate. The desktop's
// mail client runs on its own, so the screen only waits for it; it does not edit the draft.
//
// Threads: main thread only. Make it with `std::make_shared`. Once dismissed, or once nobody holds
// it, a late answer of the mail composer is not told.
class MailComposeViewController final
    : public platform::ui::PlatformView,
      public std::enable_shared_from_this<MailComposeViewController> {
  public:
    void setToRecipients(std::vector<std::string> recipients);
    void setSubject(std::string subject);
    void setMessageBody(std::string body);
    const MailDraft& draft() const { return draft_; }

    std::weak_ptr<MailComposeViewControllerDelegate> mailComposeDelegate;

    // Hands the draft on, once; what coming on screen does.
    void handOver();
    bool handedOver() const { return handedOver_; }

    // Leaves the screen. `animated` is how, where the host animates.
    void dismiss(bool animated);

    platform::ui::View view() const override;

  private:
    MailDraft draft_;
    bool handedOver_ = false;
    bool dismissed_ = false;
};

}  // namespace platform::system
