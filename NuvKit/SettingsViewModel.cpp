#include "NuvKit/SettingsViewModel.h"

#include "NuvKit/AppIdentity.h"
#include "NuvKit/StoreLinks.h"
#include "platform/dispatch/MainThread.h"
#include "platform/foundation/URLComponents.h"
#include "platform/system/Application.h"

namespace NuvKit {

SettingsViewModel::SettingsViewModel() {
    publishes(showErrorMessage);
    publishes(errorMessage);
    publishes(showShare);
    publishes(showEmail);
    publishes(mailResult);
}

void SettingsViewModel::performAction(int tag) {
    platform::requireMainThread("SettingsViewModel.performAction");
    switch (tag) {
        case 1:
            rateApplication();
            return;
        case 2:
            showShare.set(true);
            return;
        case 3:
            if (const auto page = platform::URL::fromString(StoreLinks::developerPage())) {
                openURL(page->absoluteString());
            }
            return;
        case 4:
            showEmail.set(true);
            return;
        default:
            return;
    }
}

std::optional<platform::URL> appPageAddress() {
    return platform::URL::fromString(StoreLinks::appPagePrefix() + currentAppId);
}

void rateApplication() {
    platform::requireMainThread("rateApplication");
    const auto page = appPageAddress();
    if (!page) {
        return;
    }
    platform::URLComponents components(*page);
    components.setQueryItems(
        std::vector<platform::URLComponents::QueryItem>{{"action", "write-review"}});
    const auto review = components.url();
    if (!review) {
        return;
    }
    platform::system::Application::shared()->open(review->absoluteString(), nullptr);
}

}  // namespace NuvKit
