#pragma once

#include <functional>
#include <string>

#include "platform/ui/View.h"

namespace platform::system {

// A screen's controller, as windows hold it. The view layer's hosts stand behind controllers
// (`HostingController`); a window's root view controller is the one that presents over the whole
// window (ads, sheets).
//
// Threads: main thread only. Windows share ownership of their root view controller.
class ViewController {
  public:
    // Pure, so that only the view layer's controllers are ever made.
    virtual ~ViewController() = 0;

    // Shows `content` over the whole window until the content's dismiss action ends it;
    // `onDismiss` then runs on the main thread. `label` names the presentation in the host's
    // reports ("ad"). False when this controller cannot present; nothing is shown then.
    virtual bool presentFullScreen(platform::ui::View content, std::string label,
                                   std::function<void()> onDismiss) {
        (void)content;
        (void)label;
        (void)onDismiss;
        return false;
    }
};

inline ViewController::~ViewController() = default;

}  // namespace platform::system
