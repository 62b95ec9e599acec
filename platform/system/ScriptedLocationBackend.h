#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/system/LocationBackend.h"

namespace platform::system {

// A location back-end whose status and answers a test scripts: a request may answer at once with
// any sequence of changes (one that still reports "not determined", two in a row), or stay pending
// until the test delivers the answer.
//
// Changes are made one at a time on the main queue: each takes effect (the status that reads
// return) in a main-queue block that also queues its delegate calls, and the next change takes
// effect only after those calls have run. So a delegate that reads the status in
// `locationManagerDidChangeAuthorization` sees the status of the change it is told of.
//
// Threads: every member is safe on any thread; nothing happens until the main queue runs.
class ScriptedLocationBackend final : public LocationBackend,
                                      public std::enable_shared_from_this<ScriptedLocationBackend> {
  public:
    explicit ScriptedLocationBackend(
        AuthorizationStatus status = AuthorizationStatus::notDetermined);

    AuthorizationStatus authorizationStatus() override;
    // Counts the request and makes the scripted answer's changes; without a script it stays
    // pending.
    void requestWhenInUseAuthorization() override;

    // Sets what status reads return from now on, without telling any delegate.
    void setAuthorizationStatus(AuthorizationStatus status);
    // What every later request answers, one change after the other. Empty (as at the start): a
    // request stays pending until `deliver`.
    void answerRequestsWith(std::vector<AuthorizationChange> changes);
    // Makes `changes` now: the user answers a pending request, or changes the setting.
    void deliver(std::vector<AuthorizationChange> changes);

    int requestCount() const;

  private:
    void play(std::deque<AuthorizationChange> changes);

    mutable std::mutex mutex_;
    AuthorizationStatus status_;
    std::vector<AuthorizationChange> answer_;
    int requests_ = 0;
};

}  // namespace platform::system
