#pragma once

#include <memory>

#include "platform/system/ViewController.h"

namespace platform::system {

// One window of a window scene, with the view controller at the root of what it shows.
//
// Threads: main thread only. The window shares ownership of its root view controller.
class Window {
  public:
    explicit Window(std::shared_ptr<ViewController> rootViewController = nullptr)
        : rootViewController_(std::move(rootViewController)) {}

    // None until the host sets one.
    const std::shared_ptr<ViewController>& rootViewController() const {
        return rootViewController_;
    }
    void setRootViewController(std::shared_ptr<ViewController> controller) {
        rootViewController_ = std::move(controller);
    }

  private:
    std::shared_ptr<ViewController> rootViewController_;
};

}  // namespace platform::system
