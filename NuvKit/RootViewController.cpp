/*
 * Follows the shared application to its first connected scene, that scene's first window and the
 * window's root controller. It stops at the first missing step, with none for a missing or
 * non-window scene and a null controller for a missing window.
 */
#include "NuvKit/RootViewController.h"

#include "platform/system/Application.h"
#include "platform/system/WindowScene.h"

namespace NuvKit {

std::optional<std::shared_ptr<platform::system::ViewController>>
RootViewController::ofFirstWindowScene() {
    const std::shared_ptr<platform::system::Application> application =
        platform::system::Application::shared();
    const auto& scenes = application->connectedScenes();
    if (scenes.empty()) {
        return std::nullopt;
    }
    const auto* scene = dynamic_cast<const platform::system::WindowScene*>(scenes.front().get());
    if (scene == nullptr) {
        return std::nullopt;
    }
    if (scene->windows().empty()) {
        return nullptr;
    }
    return scene->windows().front()->rootViewController();
}

}  // namespace NuvKit
