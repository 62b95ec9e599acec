#include "platform/system/Application.h"

#include <algorithm>

#include "platform/system/DesktopApplication.h"
#include "platform/system/Installed.h"
#include "platform/system/NotificationCenter.h"
#include "platform/ui/EnvironmentValues.h"

namespace platform::system {

using InstalledApplication = Installed<Application, DesktopApplication>;

namespace {

// The environment's default open-URL action hands its address to whichever application is
// installed when it is called. Set as this code is loaded, before any view can read the action.
const bool openURLActionGoesToTheApplication = [] {
    ui::OpenURLAction::setSystemHandler(
        [](const std::string& url) { Application::shared()->open(url, nullptr); });
    return true;
}();

}  // namespace

std::shared_ptr<Application> Application::shared() {
    return InstalledApplication::process().get();
}

void Application::install(std::shared_ptr<Application> application) {
    InstalledApplication::process().install(std::move(application));
}

std::string Application::openSettingsURLString() {
    return "app-settings:";
}

Application::~Application() = default;

void Application::becomeActive() {
    NotificationCenter::defaultCenter().post(didBecomeActiveNotification, this);
}

void Application::connect(std::shared_ptr<Scene> scene) {
    if (scene && std::find(scenes_.begin(), scenes_.end(), scene) == scenes_.end()) {
        scenes_.push_back(std::move(scene));
    }
}

void Application::disconnect(const std::shared_ptr<Scene>& scene) {
    std::erase(scenes_, scene);
}

}  // namespace platform::system
