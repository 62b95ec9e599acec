/*
 * Wraps the system mail composer so that the settings screen can show it as a view, with a
 * coordinator that receives the composer's finish callback. The coordinator holds a copy of the
 * view. The presentation and result binding it uses are therefore the ones stored in that copy
 * when the composer is made.
 */
#include "NuvKit/MailView.h"

#include <utility>

#include "platform/dispatch/MainThread.h"
#include "platform/system/MailComposeViewController.h"

namespace NuvKit {

namespace sys = platform::system;

MailView::MailView(platform::ui::Binding<std::optional<Outcome>> result, std::string appName)
    : result(std::move(result)), appName(std::move(appName)) {}

std::shared_ptr<void> MailView::makeCoordinator() const {
    return std::make_shared<Coordinator>(*this);
}

std::shared_ptr<platform::ui::PlatformView> MailView::makeView(
    const platform::ui::RepresentableContext& context) const {
    platform::requireMainThread("MailView");
    const auto coordinator = std::static_pointer_cast<Coordinator>(context.coordinator);
    // Written into the coordinator's copy, because this method is const and the finish callback
    // reads that copy.
    coordinator->parent.presentation = context.environment.presentationMode;
    auto composer = std::make_shared<sys::MailComposeViewController>();
    composer->setToRecipients({std::string(supportAddress)});
    composer->setSubject("App Feedback " + appName);
    composer->mailComposeDelegate = coordinator;
    return composer;
}

MailView::Dismantler MailView::dismantler() const {
    return [](platform::ui::PlatformView& view, const std::shared_ptr<void>&) {
        // Assumes the view is the composer that makeView returned.
        static_cast<sys::MailComposeViewController&>(view).dismiss(true);
    };
}

MailView::Coordinator::Coordinator(MailView parent) : parent(std::move(parent)) {}

void MailView::Coordinator::mailComposeController(
    sys::MailComposeViewController&, sys::MailComposeResult result,
    const std::optional<sys::MailComposeError>& error) {
    platform::requireMainThread("MailView.Coordinator");
    if (error) {
        parent.result.set(Outcome(*error));
    } else {
        parent.result.set(Outcome(result));
    }
    // The result is written before dismissing, so the binding already holds it when the sheet goes
    // away.
    parent.presentation.dismiss();
}

}  // namespace NuvKit
