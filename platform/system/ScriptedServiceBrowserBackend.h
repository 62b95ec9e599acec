#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/system/ServiceBrowserBackend.h"

namespace platform::system {

// A browser back-end whose states a test scripts: every browse reports the scripted states as it
// starts (none: it stays where it is until the test reports more), and `report` sends a state to
// every browse still running. It remembers what each browse was started with and how many still
// run, so that a test sees when a browse stops.
//
// Threads: every member is safe on any thread. Reports are made on the calling thread (inside
// `start` for the scripted ones).
class ScriptedServiceBrowserBackend final
    : public ServiceBrowserBackend,
      public std::enable_shared_from_this<ScriptedServiceBrowserBackend> {
  public:
    struct Started {
        ServiceBrowser::Descriptor descriptor;
        ServiceBrowser::Parameters parameters;
    };

    std::unique_ptr<Session> start(const ServiceBrowser::Descriptor& descriptor,
                                   const ServiceBrowser::Parameters& parameters,
                                   Report report) override;

    // The states that every later browse reports as it starts.
    void reportOnStart(std::vector<ServiceBrowser::State> states);
    // Reports `state` from every browse still running.
    void report(const ServiceBrowser::State& state);

    std::vector<Started> started() const;
    std::size_t runningCount() const;

  private:
    class ScriptedSession;

    mutable std::mutex mutex_;
    std::vector<ServiceBrowser::State> onStart_;
    std::vector<Started> started_;
    std::vector<ScriptedSession*> running_;
};

}  // namespace platform::system
