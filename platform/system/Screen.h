#pragma once

#include <mutex>

namespace platform::system {

// The screen the interface is drawn on. Its bounds, in points, are the host's to set (a window's
// size, or the size that a test renders at); until then they are a phone's, 390 by 844.
//
// Threads: every member is safe on any thread. `main()` lives until the process ends.
class Screen {
  public:
    // The bounds' origin is always the top left corner, (0, 0).
    struct Bounds {
        double width = 390;
        double height = 844;

        friend bool operator==(const Bounds&, const Bounds&) = default;
    };

    static Screen& main();

    Bounds bounds() const;
    void setBounds(Bounds bounds);

  private:
    mutable std::mutex mutex_;
    Bounds bounds_;
};

}  // namespace platform::system
