#pragma once

// The feedback mail composer as a view, for the settings screen's mail sheet: a draft to the
// maker's support address alone, with the subject "App Feedback " followed by the app's name and no
// body. When the composer finishes, how it ended (or its error, which wins over the result) is
// written into `result`, and the presentation the view is shown in is dismissed. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/MailComposeViewControllerDelegate.h"
#include "platform/system/MailComposer.h"
#include "platform/ui/Binding.h"
#include "platform/ui/EnvironmentValues.h"
#include "platform/ui/ViewRepresentable.h"

namespace NuvKit {

class MailView : public platform::ui::ViewRepresentable {
  public:
    using Outcome = platform::system::MailComposer::Outcome;
    class Coordinator;

    // The composer's one recipient.
    static constexpr std::string_view supportAddress = "support@tallyra.app";

    MailView(platform::ui::Binding<std::optional<Outcome>> result, std::string appName);

    // The presentation the view is shown in: taken from the environment where it is shown, when
    // the composer is made.
    platform::ui::PresentationMode presentation;
    platform::ui::Binding<std::optional<Outcome>> result;
    std::string appName;

  protected:
    std::shared_ptr<void> makeCoordinator() const override;
    // Builds the composer: the recipient, the subject, the coordinator as its delegate.
    std::shared_ptr<platform::ui::PlatformView> makeView(
        const platform::ui::RepresentableContext& context) const override;
    // Asks the composer to leave, animated.
    Dismantler dismantler() const override;
};

// The composer's delegate, with a copy of the view it was made for.
class MailView::Coordinator : public platform::system::MailComposeViewControllerDelegate {
  public:
    explicit Coordinator(MailView parent);

    MailView parent;

    // Writes failure with `error` when there is one, else success with `result`; then dismisses
    // the presentation.
    void mailComposeController(
        platform::system::MailComposeViewController& controller,
        platform::system::MailComposeResult result,
        const std::optional<platform::system::MailComposeError>& error) override;
};

}  // namespace NuvKit
