#include "platform/system/ServiceBrowser.h"

#include <mutex>
#include <optional>
#include <unordered_set>
#include <utility>

#include "platform/dispatch/Immortal.h"
#include "platform/system/ServiceBrowserBackend.h"

namespace platform::system {

// One browse: the handler, the queue, the back-end's session and the state reached. While it runs
// it is held by the set of running browses, so that it outlives every handle; it leaves the set
// on its queue once its session has stopped.
class ServiceBrowser::Browse : public std::enable_shared_from_this<Browse> {
  public:
    Browse(Descriptor descriptor, Parameters parameters,
           std::shared_ptr<ServiceBrowserBackend> backend)
        : descriptor_(std::move(descriptor)),
          parameters_(std::move(parameters)),
          backend_(std::move(backend)) {}

    void setHandler(StateUpdateHandler handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }

    void start(SerialQueue queue);
    void cancel();

    State state() const {
        std::lock_guard lock(mutex_);
        return state_;
    }

  private:
    enum class Phase { idle, running, ended };

    // From the back-end, on any thread.
    void report(State state);
    // On the queue.
    void deliver(const State& state);
    void end();
    // With the lock held.
    void post(State state, bool last);

    const Descriptor descriptor_;
    const Parameters parameters_;
    const std::shared_ptr<ServiceBrowserBackend> backend_;

    mutable std::mutex mutex_;
    Phase phase_ = Phase::idle;
    State state_;
    StateUpdateHandler handler_;
    std::optional<SerialQueue> queue_;
    std::unique_ptr<ServiceBrowserBackend::Session> session_;
};

namespace {

// The browses that run, whether or not anyone holds them.
class RunningBrowses {
  public:
    static RunningBrowses& shared() {
        static Immortal<RunningBrowses> instance;
        return instance.get();
    }

    void add(std::shared_ptr<void> browse) {
        std::lock_guard lock(mutex_);
        browses_.insert(std::move(browse));
    }
    void remove(const std::shared_ptr<void>& browse) {
        std::lock_guard lock(mutex_);
        browses_.erase(browse);
    }

  private:
    std::mutex mutex_;
    std::unordered_set<std::shared_ptr<void>> browses_;
};

}  // namespace

void ServiceBrowser::Browse::start(SerialQueue queue) {
    {
        std::lock_guard lock(mutex_);
        if (phase_ != Phase::idle) {
            return;
        }
        phase_ = Phase::running;
        queue_.emplace(std::move(queue));
    }
    RunningBrowses::shared().add(shared_from_this());

    std::unique_ptr<ServiceBrowserBackend::Session> session =
        backend_->start(descriptor_, parameters_, [weak = weak_from_this()](State state) {
            if (std::shared_ptr<Browse> browse = weak.lock()) {
                browse->report(std::move(state));
            }
        });
    std::unique_ptr<ServiceBrowserBackend::Session> stale;
    std::lock_guard lock(mutex_);
    if (phase_ == Phase::running) {
        session_ = std::move(session);
    } else {
        // It failed or was cancelled while it started; `end` may have run already.
        stale = std::move(session);
    }
    // `stale` stops after the lock is let go (declared before it).
}

void ServiceBrowser::Browse::cancel() {
    std::lock_guard lock(mutex_);
    if (phase_ == Phase::ended) {
        return;
    }
    if (phase_ == Phase::idle) {
        phase_ = Phase::ended;
        state_ = State::cancelled();
        return;
    }
    post(State::cancelled(), true);
}

void ServiceBrowser::Browse::report(State state) {
    std::lock_guard lock(mutex_);
    if (phase_ != Phase::running || state == state_) {
        return;
    }
    const bool last = state.kind == State::Kind::failed || state.kind == State::Kind::cancelled;
    post(std::move(state), last);
}

void ServiceBrowser::Browse::post(State state, bool last) {
    state_ = state;
    queue_->async([self = shared_from_this(), state = std::move(state)] { self->deliver(state); });
    if (last) {
        phase_ = Phase::ended;
        queue_->async([self = shared_from_this()] { self->end(); });
    }
}

void ServiceBrowser::Browse::deliver(const State& state) {
    StateUpdateHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    if (handler) {
        handler(state);
    }
}

void ServiceBrowser::Browse::end() {
    std::unique_ptr<ServiceBrowserBackend::Session> session;
    {
        std::lock_guard lock(mutex_);
        session = std::move(session_);
    }
    // Stops the back-end's reports before the browse may go.
    session.reset();
    RunningBrowses::shared().remove(shared_from_this());
}

ServiceBrowser::ServiceBrowser(Descriptor descriptor, Parameters parameters)
    : ServiceBrowser(std::move(descriptor), std::move(parameters),
                     ServiceBrowserBackend::installed()) {}

ServiceBrowser::ServiceBrowser(Descriptor descriptor, Parameters parameters,
                               std::shared_ptr<ServiceBrowserBackend> backend)
    : browse_(std::make_shared<Browse>(std::move(descriptor), std::move(parameters),
                                       std::move(backend))) {}

void ServiceBrowser::setStateUpdateHandler(StateUpdateHandler handler) {
    browse_->setHandler(std::move(handler));
}

void ServiceBrowser::start(SerialQueue queue) {
    browse_->start(std::move(queue));
}

void ServiceBrowser::cancel() {
    browse_->cancel();
}

ServiceBrowser::State ServiceBrowser::state() const {
    return browse_->state();
}

}  // namespace platform::system
