#pragma once

// What the kit's screens need around them in a test: the gallery's bundle (the kit's texts and
// colours), the process-wide state of the kit as a fresh process has it, the system's services as
// scripted doubles, every address opened through the default open-URL action recorded, and the
// maker's web service on a loopback HTTPS server of the test's own.

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "NuvKit/AppIdentity.h"
#include "NuvKit/OtherAppsViewModel.h"
#include "platform/foundation/Bundle.h"
#include "platform/system/Application.h"
#include "platform/system/MailComposer.h"
#include "platform/system/Pasteboard.h"
#include "platform/system/ScriptedApplication.h"
#include "platform/system/ScriptedMailComposer.h"
#include "platform/system/ScriptedPasteboard.h"
#include "platform/ui/EnvironmentValues.h"
#include "platform/ui/ImageLoader.h"
#include "tests/platform/dispatch/MainQueueFixture.h"
#include "tests/support/TestHttpsServer.h"

namespace NuvKit {

inline constexpr const char* kMoreAppsPath = "/api/v1/more-app.php";

class KitFixture : public platform::MainQueueFixture {
  protected:
    void SetUp() override {
        MainQueueFixture::SetUp();
        platform::Bundle::setMainName("NuvKitGallery");
        cachedOtherApps.reset();
        isFetchingOtherApps = false;
        currentAppId.clear();
        currentAppName.clear();
        platform::ui::ImageLoader::shared().removeAll();
        ::setenv("TALLYRA_SERVICE_ORIGIN", server.origin().c_str(), 1);
        ::unsetenv("TALLYRA_STORE_ORIGIN");
        platform::system::Application::install(application);
        platform::system::MailComposer::install(composer);
        platform::system::Pasteboard::install(pasteboard);
        systemOpenURL_ = platform::ui::OpenURLAction::setSystemHandler(
            [this](const std::string& url) { openedURLs.push_back(url); });
    }
    void TearDown() override {
        MainQueueFixture::TearDown();
        platform::ui::OpenURLAction::setSystemHandler(std::move(systemOpenURL_));
        platform::system::Application::install(nullptr);
        platform::system::MailComposer::install(nullptr);
        platform::system::Pasteboard::install(nullptr);
        ::unsetenv("TALLYRA_SERVICE_ORIGIN");
        ::unsetenv("TALLYRA_STORE_ORIGIN");
        platform::Bundle::setMainName("TallyraWidget");
    }

    // The addresses handed to the application object.
    std::vector<std::string> applicationOpened() const {
        std::vector<std::string> urls;
        for (const auto& call : application->calls()) {
            if (call.kind == platform::system::ScriptedApplication::Call::Kind::open) {
                urls.push_back(call.url);
            }
        }
        return urls;
    }

    testsupport::TestHttpsServer server;
    std::shared_ptr<platform::system::ScriptedApplication> application =
        std::make_shared<platform::system::ScriptedApplication>();
    std::shared_ptr<platform::system::ScriptedMailComposer> composer =
        std::make_shared<platform::system::ScriptedMailComposer>();
    std::shared_ptr<platform::system::ScriptedPasteboard> pasteboard =
        std::make_shared<platform::system::ScriptedPasteboard>();
    std::vector<std::string> openedURLs;

  private:
    platform::ui::OpenURLAction::Handler systemOpenURL_;
};

}  // namespace NuvKit
