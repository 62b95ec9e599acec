#pragma once

// A desktop window that shows one view host: an SDL2 window whose pixels are the host's image, the
// host's size in points times the window's scale. The host draws with Cairo; the window lays the
// image over the system's white (where the views left it clear), uploads it to a streaming texture
// and shows it, by SDL's software renderer unless SDL_RENDER_DRIVER names another. A left mouse
// button or a finger on a touch screen is the host's finger (press, moves while held, release), a
// wheel's notch scrolls `kWheelNotch` points, Escape or the window's close button closes it.
//
// `run` runs the main queue and the window together, and sleeps while nothing changes: no wake-up
// and no drawing until an event comes, a block is queued on the main queue (from any thread), a
// timer is due, or the host asks to be drawn again. While `isAnimating` answers true it draws once
// per refresh of the display instead.
//
// Threads: the main thread only, but for `frames` and `wakes`, which any thread may read. The
// window holds its host by reference (the host must outlive it) and takes the host's
// `onNeedsDisplay` for as long as it exists; while it runs it holds the main queue's wake handler.
// One window runs at a time.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Result.h"
#include "platform/ui/Point.h"
#include "platform/ui/RenderError.h"
#include "platform/ui/ViewHost.h"
#include "platform/window/WindowError.h"

union SDL_Event;

namespace platform::ui {

class Window {
  public:
    struct Options {
        std::string title = "Tallyra";
        // Window pixels per point; none for the host's own scale, which shows the host's image
        // pixel for pixel. On a display too small for that (a 390 x 844 point screen at scale 3 is
        // 2532 pixels high), a smaller scale makes a smaller window: the host still draws at its
        // own scale and the window shows the image smoothly scaled down. To draw at the smaller
        // scale instead, give the host that scale.
        std::optional<double> scale;
    };

    // Why `run` returned.
    enum class Ending {
        closed,   // the window's close button, Escape, or `close()`
        stopped,  // `MainQueue::stop()`
    };

    // Opens the window on the display that SDL finds (`DISPLAY` on X11); an error when there is
    // none, or when the scale is not a positive number.
    static Result<std::unique_ptr<Window>, WindowError> open(ViewHost& host, Options options);
    static Result<std::unique_ptr<Window>, WindowError> open(ViewHost& host) {
        return open(host, Options{});
    }
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Runs the main queue and the window's events until the window closes or the main queue is
    // stopped, drawing the host first. Blocks that are still queued then stay queued for the next
    // run. Once closed, the window stays closed: `run` returns at once.
    Ending run();
    // Hides the window and ends `run` once the block or event at hand is done. From another
    // thread, post it to the main queue.
    void close();

    // Whether the host is animating: while it answers true, the window draws a frame per refresh
    // of its display (60 a second when the display does not say), and once more after it turns
    // false. The host's own `isAnimating` by default; none answers false.
    std::function<bool()> isAnimating;

    // Draws the host's frame and shows it now; the error when the host could not be drawn (the
    // window then shows what it showed before). `run` does this whenever the host changed.
    std::optional<RenderError> draw();

    // How many frames the window has shown, and how often its loop woke from waiting.
    std::uint64_t frames() const { return frames_.load(std::memory_order_acquire); }
    std::uint64_t wakes() const { return wakes_.load(std::memory_order_acquire); }

  private:
    struct Native;
    enum class Pointer { none, mouse, finger };

    Window(ViewHost& host, std::unique_ptr<Native> native, double scale);

    void wakeFromQueue();
    void drawIfDue();
    void present();
    int waitTimeout() const;
    void handle(const SDL_Event& event);
    Point toPoints(double windowX, double windowY) const;

    ViewHost& host_;
    std::unique_ptr<Native> native_;
    double scale_;
    bool hostChanged_ = true;
    bool windowChanged_ = true;
    bool closing_ = false;
    // Set when a block was queued on the main thread while the loop ran.
    bool wokenHere_ = false;
    // A wake-up event waits in SDL's queue.
    std::atomic<bool> wakePosted_{false};
    bool wasAnimating_ = false;
    std::chrono::steady_clock::time_point nextFrame_;
    Pointer pointer_ = Pointer::none;
    std::int64_t finger_ = 0;
    std::atomic<std::uint64_t> frames_{0};
    std::atomic<std::uint64_t> wakes_{0};
};

}  // namespace platform::ui
