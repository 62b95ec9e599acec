#pragma once

namespace platform::system {

// A screen's controller, as windows hold it. The view layer derives its controllers from it; a
// window's root view controller is the one that presents over the whole window (ads, sheets).
//
// Threads: main thread only. Windows share ownership of their root view controller.
class ViewController {
  public:
    // Pure, so that only the view layer's controllers are ever made.
    virtual ~ViewController() = 0;
};

inline ViewController::~ViewController() = default;

}  // namespace platform::system
