#include "platform/dispatch/Timer.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/system_timer.hpp>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <variant>

#include "platform/dispatch/Immortal.h"
#include "platform/dispatch/MainQueue.h"

namespace platform {

namespace {

using Due =
    std::variant<std::chrono::steady_clock::time_point, std::chrono::system_clock::time_point>;

// When each scheduled timer is due, for the loops that wait outside the main queue.
struct Schedule {
    std::mutex mutex;
    std::map<const void*, Due> due;
};

Schedule& schedule() {
    static Immortal<Schedule> instance;
    return instance.get();
}

void forget(const void* timer) {
    Schedule& all = schedule();
    std::lock_guard lock(all.mutex);
    all.due.erase(timer);
}

}  // namespace

struct Timer::State {
    template <class Clock>
    State(Clock, typename Clock::time_point deadline, Handler handler,
          std::optional<std::chrono::steady_clock::duration> interval)
        : timer(std::in_place_type<boost::asio::basic_waitable_timer<Clock>>, MainQueue::context(),
                deadline),
          handler(std::move(handler)),
          interval(interval) {}

    // Touched only by the thread that creates the timer, before it is armed, and then by the main
    // thread.
    std::variant<boost::asio::steady_timer, boost::asio::system_timer> timer;
    Handler handler;
    std::optional<std::chrono::steady_clock::duration> interval;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> fired{false};
};

void Timer::arm(const std::shared_ptr<State>& state) {
    std::visit(
        [&state](auto& timer) {
            {
                Schedule& all = schedule();
                std::lock_guard lock(all.mutex);
                // Under the lock, so that a cancel on another thread either comes first and
                // leaves no entry, or forgets this one after it.
                if (!state->cancelled.load(std::memory_order_acquire)) {
                    all.due[state.get()] = Due(timer.expiry());
                }
            }
            timer.async_wait([state](const boost::system::error_code& error) {
                forget(state.get());
                if (error || state->cancelled.load(std::memory_order_acquire)) {
                    return;
                }
                if (state->interval) {
                    auto& repeating = std::get<boost::asio::steady_timer>(state->timer);
                    const auto now = std::chrono::steady_clock::now();
                    auto next = repeating.expiry() + *state->interval;
                    if (next <= now) {
                        next = now + *state->interval;
                    }
                    repeating.expires_at(next);
                    // Armed before the handler runs, so that a handler that cancels its own
                    // timer ends this wait too.
                    arm(state);
                } else {
                    state->fired.store(true, std::memory_order_release);
                }
                state->handler();
            });
        },
        state->timer);
}

Timer::Timer(std::shared_ptr<State> state) : state_(std::move(state)) {
    arm(state_);
    MainQueue::wake();
}

Timer Timer::after(std::chrono::steady_clock::duration delay, Handler handler) {
    return Timer(std::make_shared<State>(std::chrono::steady_clock{},
                                         std::chrono::steady_clock::now() + delay,
                                         std::move(handler), std::nullopt));
}

Timer Timer::every(std::chrono::steady_clock::duration interval, Handler handler) {
    if (interval <= std::chrono::steady_clock::duration::zero()) {
        throw std::invalid_argument("a repeating timer needs a positive interval");
    }
    return Timer(std::make_shared<State>(std::chrono::steady_clock{},
                                         std::chrono::steady_clock::now() + interval,
                                         std::move(handler), interval));
}

Timer Timer::at(std::chrono::system_clock::time_point date, Handler handler) {
    return Timer(std::make_shared<State>(std::chrono::system_clock{}, date, std::move(handler),
                                         std::nullopt));
}

Timer& Timer::operator=(Timer&& other) noexcept {
    if (this != &other) {
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

Timer::~Timer() {
    cancel();
}

void Timer::cancel() {
    if (!state_) {
        return;
    }
    state_->cancelled.store(true, std::memory_order_release);
    forget(state_.get());
    // The asio timer belongs to the main thread once armed; its pending wait ends there.
    auto stopWaiting = [state = state_] {
        std::visit([](auto& timer) { timer.cancel(); }, state->timer);
    };
    if (MainQueue::isMainThread()) {
        stopWaiting();
    } else {
        MainQueue::async(std::move(stopWaiting));
    }
    state_.reset();
}

bool Timer::isScheduled() const {
    return state_ && !state_->cancelled.load(std::memory_order_acquire) &&
           !state_->fired.load(std::memory_order_acquire);
}

std::optional<std::chrono::steady_clock::time_point> Timer::nextDue() {
    const auto steadyNow = std::chrono::steady_clock::now();
    const auto wallNow = std::chrono::system_clock::now();
    std::optional<std::chrono::steady_clock::time_point> earliest;
    Schedule& all = schedule();
    std::lock_guard lock(all.mutex);
    for (const auto& entry : all.due) {
        auto due = steadyNow;
        if (const auto* steady =
                std::get_if<std::chrono::steady_clock::time_point>(&entry.second)) {
            due = *steady;
        } else {
            // A wall-clock date is as far away as the wall clock says now.
            due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::get<std::chrono::system_clock::time_point>(entry.second) - wallNow);
        }
        earliest = earliest ? std::min(*earliest, due) : due;
    }
    return earliest;
}

}  // namespace platform
