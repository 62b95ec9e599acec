/*
 * Scripts location authorization for tests. A request counts itself and replays a copy of the
 * scripted changes, and `deliver` replays whatever changes the test gives. Both go through `play`,
 * which applies one change per main-queue block and chains the rest behind it.
 */
#include "platform/system/ScriptedLocationBackend.h"

#include <utility>

#include "platform/dispatch/MainQueue.h"

namespace platform::system {

ScriptedLocationBackend::ScriptedLocationBackend(AuthorizationStatus status) : status_(status) {}

AuthorizationStatus ScriptedLocationBackend::authorizationStatus() {
    std::lock_guard lock(mutex_);
    return status_;
}

void ScriptedLocationBackend::requestWhenInUseAuthorization() {
    std::vector<AuthorizationChange> answer;
    {
        std::lock_guard lock(mutex_);
        ++requests_;
        // Copied, so each later request replays the same script until it is replaced; an empty
        // copy leaves the request pending.
        answer = answer_;
    }
    deliver(std::move(answer));
}

void ScriptedLocationBackend::setAuthorizationStatus(AuthorizationStatus status) {
    std::lock_guard lock(mutex_);
    status_ = status;
}

void ScriptedLocationBackend::answerRequestsWith(std::vector<AuthorizationChange> changes) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(changes);
}

void ScriptedLocationBackend::deliver(std::vector<AuthorizationChange> changes) {
    play(std::deque<AuthorizationChange>(changes.begin(), changes.end()));
}

int ScriptedLocationBackend::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void ScriptedLocationBackend::play(std::deque<AuthorizationChange> changes) {
    if (changes.empty()) {
        return;
    }
    // The shared pointer keeps the backend alive until the queued change has run, so the backend
    // must already be owned by a shared_ptr when a change is played.
    MainQueue::async([self = shared_from_this(), changes = std::move(changes)]() mutable {
        const AuthorizationChange change = changes.front();
        changes.pop_front();
        self->setAuthorizationStatus(change.status);
        self->announce(change);
        // Queued behind the delegate calls that `announce` has just queued.
        self->play(std::move(changes));
    });
}

}  // namespace platform::system
