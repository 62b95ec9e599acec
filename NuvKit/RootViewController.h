#pragma once

// Where the kit's ad wrappers present from: the application's first connected scene, if it is a
// window scene, its first window, and that window's root view controller. No other scene is
// tried. Main thread.

#include <memory>
#include <optional>

#include "platform/system/ViewController.h"

namespace NuvKit {

struct RootViewController {
    RootViewController() = delete;

    // None when the first scene is missing or not a window scene; a window scene without a window,
    // or a window without a root view controller, gives a null controller.
    static std::optional<std::shared_ptr<platform::system::ViewController>> ofFirstWindowScene();
};

}  // namespace NuvKit
