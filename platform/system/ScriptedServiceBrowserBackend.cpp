/*
 * Lets a test drive service-browser states. `start` registers a session in the running list and
 * reports the scripted start states to it, `report` sends a state to every registered session, and
 * a session's destructor removes it. All of this runs under one mutex, so reports and removals
 * never overlap. Every session holds the backend, which must therefore be owned by a shared_ptr.
 */
#include "platform/system/ScriptedServiceBrowserBackend.h"

#include <algorithm>
#include <utility>

namespace platform::system {

// Registered with its back-end while it runs. Reports are made under the back-end's lock, so the
// destructor, which takes it, waits for a report in progress.
class ScriptedServiceBrowserBackend::ScriptedSession final : public Session {
  public:
    ScriptedSession(std::shared_ptr<ScriptedServiceBrowserBackend> backend, Report report)
        : backend_(std::move(backend)), report_(std::move(report)) {}
    ~ScriptedSession() override {
        std::lock_guard lock(backend_->mutex_);
        // Once this returns, `report` no longer reaches this session's callback.
        std::erase(backend_->running_, this);
    }
    ScriptedSession(const ScriptedSession&) = delete;
    ScriptedSession& operator=(const ScriptedSession&) = delete;

    const std::shared_ptr<ScriptedServiceBrowserBackend> backend_;
    const Report report_;
};

std::unique_ptr<ServiceBrowserBackend::Session> ScriptedServiceBrowserBackend::start(
    const ServiceBrowser::Descriptor& descriptor, const ServiceBrowser::Parameters& parameters,
    Report report) {
    auto session = std::make_unique<ScriptedSession>(shared_from_this(), std::move(report));
    std::lock_guard lock(mutex_);
    started_.push_back({descriptor, parameters});
    // The session is registered and given its start states under one lock, so a `report` from
    // another thread cannot arrive between the two.
    running_.push_back(session.get());
    for (const ServiceBrowser::State& state : onStart_) {
        session->report_(state);
    }
    return session;
}

void ScriptedServiceBrowserBackend::reportOnStart(std::vector<ServiceBrowser::State> states) {
    std::lock_guard lock(mutex_);
    onStart_ = std::move(states);
}

void ScriptedServiceBrowserBackend::report(const ServiceBrowser::State& state) {
    std::lock_guard lock(mutex_);
    for (ScriptedSession* session : running_) {
        session->report_(state);
    }
}

std::vector<ScriptedServiceBrowserBackend::Started> ScriptedServiceBrowserBackend::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::size_t ScriptedServiceBrowserBackend::runningCount() const {
    std::lock_guard lock(mutex_);
    return running_.size();
}

}  // namespace platform::system
