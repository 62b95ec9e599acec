#include "platform/dispatch/MainQueue.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <thread>

#include "platform/dispatch/Immortal.h"
#include "platform/dispatch/WorkInFlight.h"

namespace platform {

namespace {

// How long runUntilIdle sleeps at most before it looks at the work in flight again: work that ends
// without posting anything back does not wake the loop.
constexpr auto idleCheckInterval = std::chrono::milliseconds(5);

struct State {
    boost::asio::io_context context;
    // Keeps run() and runFor() waiting while nothing is queued.
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> keepRunning{
        context.get_executor()};
    std::atomic<std::thread::id> mainThread{};
    // Callers of the wake handler share the lock; replacing it waits until none is calling.
    std::shared_mutex wakeLock;
    std::function<void()> wakeHandler;
};

State& state() {
    static Immortal<State> instance;
    return instance.get();
}

// The thread that runs the queue must be the main thread; the first to run it becomes so when
// nobody adopted one.
void enterAsMainThread() {
    MainQueue::adoptCurrentThread();
    if (!MainQueue::isMainThread()) {
        throw std::logic_error("the main queue runs only on the main thread");
    }
}

// A stop ends one run; restarting lets the next run go ahead.
bool consumeStop(boost::asio::io_context& context) {
    if (context.stopped()) {
        context.restart();
        return true;
    }
    return false;
}

}  // namespace

boost::asio::io_context& MainQueue::context() {
    return state().context;
}

void MainQueue::async(std::function<void()> block) {
    boost::asio::post(state().context,
                      [block = std::move(block), token = WorkInFlight::begin()]() mutable {
                          // Once started the block is no longer waiting: a block that runs the
                          // loop itself must not wait for its own token.
                          token.end();
                          block();
                      });
    wake();
}

void MainQueue::wake() {
    State& queue = state();
    std::shared_lock lock(queue.wakeLock);
    if (queue.wakeHandler) {
        queue.wakeHandler();
    }
}

void MainQueue::setWakeHandler(std::function<void()> handler) {
    State& queue = state();
    std::unique_lock lock(queue.wakeLock);
    queue.wakeHandler = std::move(handler);
}

bool MainQueue::isMainThread() {
    return state().mainThread.load(std::memory_order_acquire) == std::this_thread::get_id();
}

void MainQueue::adoptCurrentThread() {
    std::thread::id none;
    state().mainThread.compare_exchange_strong(none, std::this_thread::get_id(),
                                               std::memory_order_acq_rel);
}

MainQueue::RunOutcome MainQueue::runUntilIdle(std::chrono::steady_clock::duration limit) {
    enterAsMainThread();
    auto& context = state().context;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        const std::size_t ran = context.poll();
        if (consumeStop(context)) {
            return RunOutcome::stopped;
        }
        if (ran == 0 && WorkInFlight::count() == 0) {
            return RunOutcome::idle;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return RunOutcome::deadlineReached;
        }
        if (ran == 0) {
            context.run_one_until(std::min(deadline, now + idleCheckInterval));
            if (consumeStop(context)) {
                return RunOutcome::stopped;
            }
        }
    }
}

void MainQueue::runFor(std::chrono::steady_clock::duration duration) {
    enterAsMainThread();
    auto& context = state().context;
    context.run_for(duration);
    consumeStop(context);
}

void MainQueue::run() {
    enterAsMainThread();
    auto& context = state().context;
    context.run();
    consumeStop(context);
}

bool MainQueue::runReady() {
    enterAsMainThread();
    auto& context = state().context;
    context.poll();
    return !consumeStop(context);
}

void MainQueue::stop() {
    state().context.stop();
    // A loop that waits elsewhere must learn of it to end its run.
    wake();
}

}  // namespace platform
