#pragma once

// The time that animations and gestures see, in seconds. A window runs on the steady clock; tests
// and the gallery's scripts advance a manual clock by hand, so that a frame at 0.2 s is exactly at
// 0.2 s. Read and advanced on the main thread.

#include <chrono>

namespace platform::ui {

class FrameClock {
  public:
    virtual ~FrameClock() = default;
    virtual double now() const = 0;
};

class ManualFrameClock final : public FrameClock {
  public:
    double now() const override { return now_; }
    // Moves the time on; a negative amount is ignored.
    void advance(double seconds) {
        if (seconds > 0) {
            now_ += seconds;
        }
    }

  private:
    double now_ = 0;
};

class SteadyFrameClock final : public FrameClock {
  public:
    double now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace platform::ui
