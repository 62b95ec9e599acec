#pragma once

#include <chrono>
#include <functional>

namespace boost::asio {
class io_context;
}

namespace platform {

// The main thread's run loop. Blocks posted with `async` run one at a time on the main thread, in
// the order each posting thread posted them.
//
// A loop that waits for something else than the queue (a window waiting for its events) sets a wake
// handler: it hears of every block queued and every timer scheduled, wakes up and runs what is
// ready with `runReady`, then waits again until the wake handler or `Timer::nextDue()` calls it
// back.
//
// Threads: `async`, `stop`, `isMainThread` and `setWakeHandler` are safe on any thread. The main
// thread is the first that calls `adoptCurrentThread()` (the host and the test main do so at
// start), or else the first that runs the queue; `run`, `runFor`, `runUntilIdle` and `runReady` may
// only be called there. The queue lives until the process ends: blocks posted during exit are never
// run and never destroyed.
class MainQueue {
  public:
    enum class RunOutcome {
        idle,             // nothing queued, no work in flight, no timer due
        deadlineReached,  // the limit passed first
        stopped,          // `stop()` ended the run
    };

    // Queues `block` to run on the main thread. It counts as work in flight until it starts.
    static void async(std::function<void()> block);

    static bool isMainThread();
    // Makes the calling thread the main thread unless one was chosen already.
    static void adoptCurrentThread();

    // Runs queued blocks and due timers until the system has settled (nothing queued here, no
    // registered work in flight anywhere, no timer due) or `limit` has passed. Timers that are not
    // due yet do not keep it running.
    static RunOutcome runUntilIdle(std::chrono::steady_clock::duration limit);
    // Runs the queue for `duration`, or until `stop()`.
    static void runFor(std::chrono::steady_clock::duration duration);
    // Runs the queue until `stop()`.
    static void run();
    // Runs the blocks and due timers that are ready now, and those they queue in turn, without
    // waiting for any. False when `stop()` ended it; that stop is then spent, as a run's is.
    static bool runReady();
    // Ends the run in progress, or the next one when none is in progress. Each run leaves the queue
    // ready to run again.
    static void stop();

    // Called on the calling thread after each block is queued with `async`, after a timer is
    // scheduled and after `stop()`; none by default. It must be quick, must not post, and may be
    // called on the main thread too. Once `setWakeHandler` has returned, the handler it replaced is
    // not running and is never called again.
    static void setWakeHandler(std::function<void()> handler);

  private:
    friend class Timer;
    friend class SignalWatcher;
    static boost::asio::io_context& context();
    static void wake();
};

}  // namespace platform
