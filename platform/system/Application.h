#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Scene.h"

namespace platform::system {

// The application object: opens addresses with the applications of the system, tells whether it
// can, announces that the application became active, and keeps the scenes that the host connected.
// The back-end that opens addresses is chosen at start-up: `install` one (a test installs a
// `ScriptedApplication`), or `shared()` makes a `DesktopApplication` on first use.
//
// Threads: `shared`, `install`, `openSettingsURLString`, `open`, `canOpenURL` and `becomeActive`
// are safe on any thread. `open` returns at once and calls its completion on the main queue, never
// before it has returned. The scene list belongs to the main thread.
//
// Ownership: `shared()` hands out a shared owner of the installed application, which stays valid
// when another one is installed meanwhile. The application shares ownership of its scenes.
class Application {
  public:
    // Told whether an application took the address.
    using OpenCompletion = std::function<void(bool opened)>;

    // Posted on the default notification centre, with the application as its object, each time the
    // application becomes active.
    static constexpr std::string_view didBecomeActiveNotification = "ApplicationDidBecomeActive";

    static std::shared_ptr<Application> shared();
    // Null goes back to the desktop back-end.
    static void install(std::shared_ptr<Application> application);

    // The address of this application's page of the system settings ("app-settings:"). Where the
    // system has no settings application, `canOpenURL` answers false for it.
    static std::string openSettingsURLString();

    virtual ~Application();

    // Hands `url` to the application that the system chose for it. `completion` may be empty.
    virtual void open(const std::string& url, OpenCompletion completion) = 0;
    // Whether an application is there to open `url`, judged by its scheme.
    virtual bool canOpenURL(const std::string& url) = 0;

    // Posts `didBecomeActiveNotification`. The host calls it when it brings the application to the
    // front, its start included.
    void becomeActive();

    // In the order the host connected them.
    const std::vector<std::shared_ptr<Scene>>& connectedScenes() const { return scenes_; }
    // A scene connected already keeps its place; null is ignored.
    void connect(std::shared_ptr<Scene> scene);
    void disconnect(const std::shared_ptr<Scene>& scene);

  private:
    std::vector<std::shared_ptr<Scene>> scenes_;
};

}  // namespace platform::system
