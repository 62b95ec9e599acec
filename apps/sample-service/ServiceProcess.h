#pragma once

#include <pthread.h>
#include <signal.h>

#include <functional>
#include <string>

#include "apps/sample-service/ListenOptions.h"
#include "apps/sample-service/SampleServer.h"

namespace sampleservice {

// The life of a sample service's process around its server: the stop signals (SIGINT, SIGTERM)
// taken by the main thread, the origin announced once connections are accepted, and a stop signal
// that ends it cleanly.
//
// Threads: make it first thing in `main`, before any thread starts, so that every thread inherits
// the blocked stop signals; use it on the main thread.
class ServiceProcess {
  public:
    static constexpr int usageFailure = 2;
    static constexpr int startFailure = 1;

    explicit ServiceProcess(std::string program);

    // Writes "PROGRAM: message" on standard error.
    void complain(const std::string& message) const;

    // The rest of a sample service's `main` once what it serves is ready: removes a ready file left
    // by an earlier run, which must not announce this one, starts the listener with `handler`,
    // says `serving` on standard error, announces the server ("listening on ORIGIN" and "CA
    // certificate: FILE" on standard output, then the ready file), waits for a stop signal and
    // stops the server. The exit status: 0, or `startFailure` when the listener cannot start, the
    // ready file cannot be written or the listener stopped on its own.
    int serve(const ListenOptions& options, SampleServer::Identity identity,
              SampleServer::Handler handler, const std::string& serving) const;

  private:
    // For `SampleServer::start`: a listener that ends on its own wakes the main thread.
    std::function<void()> wakeOnUnexpectedEnd() const;
    int serveUntilStopped(SampleServer& server, const ListenOptions& options) const;
    static void removeReadyFile(const ListenOptions& options);

    std::string program_;
    sigset_t stopSignals_;
    pthread_t mainThread_;
};

}  // namespace sampleservice
