#pragma once

// The settings screen's view model: the flags that present its share sheet and its feedback mail
// sheet, the outcome of the last mail, and the actions of the screen's rows by tag. Main thread.

#include <optional>
#include <string>

#include "platform/foundation/ObservableObject.h"
#include "platform/foundation/Published.h"
#include "platform/foundation/URL.h"
#include "platform/system/MailComposer.h"
#include "platform/ui/EnvironmentValues.h"

namespace NuvKit {

class SettingsViewModel : public platform::ObservableObject {
  public:
    using MailResult = platform::system::MailComposer::Outcome;

    // Every flag false, no message, no mail result.
    SettingsViewModel();

    // Opens the developer page: the system's default action.
    platform::ui::OpenURLAction openURL;
    // Kept for hosts that read them; the kit never sets them.
    platform::Published<bool> showErrorMessage{false};
    platform::Published<std::string> errorMessage;
    // True while the share sheet, and the feedback mail sheet, are asked for; the sheets set them
    // back to false when they go.
    platform::Published<bool> showShare{false};
    platform::Published<bool> showEmail{false};
    // How the last feedback mail of this screen ended; written by the mail sheet.
    platform::Published<std::optional<MailResult>> mailResult;

    // 1 rates the app, 2 presents the share sheet, 3 opens the maker's developer page at the
    // store, 4 presents the feedback mail sheet; any other tag does nothing.
    void performAction(int tag);
};

// The current app's page at the store (`StoreLinks::appPagePrefix()` followed by `currentAppId`);
// none when that does not form an address.
std::optional<platform::URL> appPageAddress();

// Opens the current app's page at the store with the query "action=write-review" in place of any
// query it had, through the application object. Does nothing when the address does not form.
void rateApplication();

}  // namespace NuvKit
