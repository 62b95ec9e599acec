#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// A timer whose handler runs on the main queue: once after a delay, repeatedly, or once at a date
// of the wall clock. Destroying the timer cancels it.
//
// Threads: create, cancel and destroy a timer on any thread. Cancelled on the main thread, its
// handler never runs afterwards; cancelled elsewhere, a handler that the main thread has already
// started still finishes. A pending timer is not work in flight: `MainQueue::runUntilIdle` runs a
// timer that is due and does not wait for one that is not. Scheduling a timer calls the main
// queue's wake handler, so that a loop that waits elsewhere learns of it and wakes by `nextDue()`.
class Timer {
  public:
    using Handler = std::function<void()>;

    // A timer that is not scheduled.
    Timer() = default;

    // Fires once, `delay` from now.
    [[nodiscard]] static Timer after(std::chrono::steady_clock::duration delay, Handler handler);
    // Fires every `interval`, the first time one interval from now. A loop that fell behind skips
    // the ticks it missed. The interval must be positive.
    [[nodiscard]] static Timer every(std::chrono::steady_clock::duration interval, Handler handler);
    // Fires once when the wall clock reaches `date`; at once when it is already past.
    [[nodiscard]] static Timer at(std::chrono::system_clock::time_point date, Handler handler);

    Timer(Timer&& other) noexcept = default;
    // Cancels the timer held before.
    Timer& operator=(Timer&& other) noexcept;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    void cancel();
    // Not cancelled and not yet fired (a repeating timer stays scheduled until cancelled).
    bool isScheduled() const;

    // When the earliest scheduled timer of the process is due on the steady clock, none when no
    // timer is scheduled; a wall-clock date counts from the wall clock's time now. Any thread.
    static std::optional<std::chrono::steady_clock::time_point> nextDue();

  private:
    struct State;
    explicit Timer(std::shared_ptr<State> state);
    // Starts the next wait. The wait's completion holds the state, so that the handler outlives the
    // Timer object for as long as a wait is pending.
    static void arm(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};

}  // namespace platform
