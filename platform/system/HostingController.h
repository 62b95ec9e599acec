#pragma once

#include <functional>
#include <string>

#include "platform/system/ViewController.h"
#include "platform/ui/ViewHost.h"

namespace platform::system {

// The controller of a view host: what a host app puts at the root of its window, so that the
// system's presenters (the ad SDK) can show their screens over the host's.
//
// Threads: main thread only. The host must outlive the controller.
class HostingController final : public ViewController {
  public:
    explicit HostingController(platform::ui::ViewHost& host) : host_(host) {}

    bool presentFullScreen(platform::ui::View content, std::string label,
                           std::function<void()> onDismiss) override {
        host_.present(std::move(content),
                      platform::ui::ViewHost::PresentationStyle::fullScreenCover, std::move(label),
                      std::move(onDismiss));
        return true;
    }

    platform::ui::ViewHost& host() const { return host_; }

  private:
    platform::ui::ViewHost& host_;
};

}  // namespace platform::system
