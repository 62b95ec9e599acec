#pragma once

namespace platform::system {

// A screen's controller, as windows hold it. The view layer derives its controllers from it; a
// window's root view controller is the one that presents over the whole window (ads, sheets).
//
// Threads: main thread only. Windows share ownership of their root view controller.
class ViewController {
  public:
    virtual ~ViewController() = default;
};

}  // namespace platform::system
