/*
 * Holds a mail draft, draws it as a read-only message screen and, when that screen first appears,
 * passes the draft to the shared `MailComposer`. The setters only fill `draft_`, which `view()`
 * reads; its appear hook calls `handOver`. The composer's completion finds the controller through
 * a weak pointer and reports to the delegate unless the controller is gone, dismissed or has no
 * delegate.
 */
#include "platform/system/MailComposeViewController.h"

#include <utility>

#include "platform/dispatch/MainThread.h"
#include "platform/system/MailComposer.h"
#include "platform/ui/Views.h"

namespace platform::system {

namespace ui = platform::ui;

namespace {

// Separates with a comma and a space and puts nothing before the first: {"a@x", "b@y"} gives "a@x,
// b@y"; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts) {
        all += (all.empty() ? "" : ", ") + text;
    }
    return all;
}

// One header row: a gray label, the value in the primary color, then a spacer that pushes both to
// the leading edge.
ui::View field(std::string label, std::string value) {
    return ui::hstack(
               ui::Alignment::center, 6,
               {ui::text(std::move(label)).foregroundColor(ui::Color::gray()),
                ui::text(std::move(value)).foregroundColor(ui::Color::primary()), ui::spacer()})
        .font(ui::Font::body())
        .padding(ui::Edge::vertical, 12)
        .padding(ui::Edge::horizontal);
}

}  // namespace

void MailComposeViewController::setToRecipients(std::vector<std::string> recipients) {
    draft_.toRecipients = std::move(recipients);
}

void MailComposeViewController::setSubject(std::string subject) {
    draft_.subject = std::move(subject);
}

void MailComposeViewController::setMessageBody(std::string body) {
    draft_.body = std::move(body);
}

void MailComposeViewController::handOver() {
    requireMainThread("MailComposeViewController::handOver");
    // A second appearance, or a dismissal before the first, composes nothing.
    if (handedOver_ || dismissed_) {
        return;
    }
    handedOver_ = true;
    // The completion holds only a weak pointer, so a pending compose does not keep the controller
    // alive.
    const std::weak_ptr<MailComposeViewController> weak = weak_from_this();
    MailComposer::shared()->compose(draft_, [weak](MailComposer::Outcome outcome) {
        const auto self = weak.lock();
        if (!self || self->dismissed_) {
            return;
        }
        const auto delegate = self->mailComposeDelegate.lock();
        if (!delegate) {
            return;
        }
        // A failure reaches the delegate as `failed` with the composer's error; a success carries
        // no error.
        if (outcome) {
            delegate->mailComposeController(*self, outcome.value(), std::nullopt);
        } else {
            delegate->mailComposeController(*self, MailComposeResult::failed,
                                            std::move(outcome).error());
        }
    });
}

void MailComposeViewController::dismiss(bool) {
    dismissed_ = true;
}

ui::View MailComposeViewController::view() const {
    const std::weak_ptr<const MailComposeViewController> weak = weak_from_this();
    return ui::vstack(
               ui::Alignment::leading, 0,
               {ui::text("New Message")
                    .font(ui::Font::headline())
                    .foregroundColor(ui::Color::primary())
                    .frame(ui::Frame{.maxWidth = ui::infinity})
                    .padding(),
                ui::divider(), field("To:", joined(draft_.toRecipients)), ui::divider(),
                field("Subject:", draft_.subject), ui::divider(),
                ui::text(draft_.body).foregroundColor(ui::Color::primary()).padding(), ui::spacer(),
                ui::text("Your mail app opens with this draft.")
                    .font(ui::Font::caption())
                    .foregroundColor(ui::Color::gray())
                    .frame(ui::Frame{.maxWidth = ui::infinity})
                    .padding()})
        .frame(ui::Frame{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
        .onAppear([weak] {
            // `view()` is const, so it only has a weak pointer to const; the cast lets the hook
            // call `handOver`.
            if (const auto self = std::const_pointer_cast<MailComposeViewController>(weak.lock())) {
                self->handOver();
            }
        });
}

}  // namespace platform::system
