#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/system/Scene.h"
#include "platform/system/Window.h"

namespace platform::system {

// A scene that shows windows, in the order the host added them.
//
// Threads: main thread only. The scene shares ownership of its windows.
class WindowScene : public Scene {
  public:
    const std::vector<std::shared_ptr<Window>>& windows() const { return windows_; }

    // A window already in the scene stays where it is.
    void addWindow(std::shared_ptr<Window> window) {
        if (window && std::find(windows_.begin(), windows_.end(), window) == windows_.end()) {
            windows_.push_back(std::move(window));
        }
    }
    void removeWindow(const std::shared_ptr<Window>& window) { std::erase(windows_, window); }

  private:
    std::vector<std::shared_ptr<Window>> windows_;
};

}  // namespace platform::system
