// A host app built against the installed kit: it finds the kit's installed bundle, lays out and
// draws one of the kit's screens, and loads an app-open ad through the kit's manager from the ad
// SDK's double. Each step prints one line.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>

#include "NuvKit/OpenAppAdsManager.h"
#include "NuvKit/PermissionView.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/system/ScriptedAdBackend.h"
#include "platform/ui/ViewHost.h"

int main() {
    namespace ui = platform::ui;
    namespace sys = platform::system;
    platform::MainQueue::adoptCurrentThread();

    const std::filesystem::path system = platform::Bundle::named("System").folder();
    std::cout << "system bundle " << system.string() << " with "
              << (std::filesystem::exists(system / "sounds" / "1123.wav") ? "its sounds"
                                                                          : "no sounds")
              << "\n";

    ui::ManualFrameClock clock;
    ui::ViewHost host(NuvKit::PermissionView(NuvKit::PermissionType::localNetwork), {}, clock);
    host.update();
    std::cout << "permission screen "
              << (host.presentedTree().findText("Local Network Access Required") != nullptr
                      ? "laid out"
                      : "without its title")
              << "\n";
    const auto drawn = host.render();
    std::cout << "drawn " << (drawn.ok() ? drawn.value().width() : 0) << "x"
              << (drawn.ok() ? drawn.value().height() : 0) << "\n";
    std::cout.flush();

    const auto ads = std::make_shared<sys::ScriptedAdBackend>();
    sys::AdBackend::install(ads);
    const auto manager = NuvKit::OpenAppAdsManager::make("host-app-open");
    manager->loadAppOpenAd();
    ads->complete(0, {"house", "Tallyra Pro", "", nullptr});
    platform::MainQueue::runUntilIdle(std::chrono::seconds(10));
    return 0;
}
