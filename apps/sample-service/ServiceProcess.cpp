#include "apps/sample-service/ServiceProcess.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

#include "platform/foundation/FileReplacement.h"

namespace sampleservice {

ServiceProcess::ServiceProcess(std::string program)
    : program_(std::move(program)), mainThread_(pthread_self()) {
    // The stop signals are taken by sigwait on this thread. Blocked before any thread starts, they
    // stay blocked in every thread, which inherits the mask.
    sigemptyset(&stopSignals_);
    sigaddset(&stopSignals_, SIGINT);
    sigaddset(&stopSignals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals_, nullptr);
    // A client that goes away mid-answer must cost a failed write, not the process.
    std::signal(SIGPIPE, SIG_IGN);
}

void ServiceProcess::complain(const std::string& message) const {
    std::cerr << program_ << ": " << message << std::endl;
}

std::function<void()> ServiceProcess::wakeOnUnexpectedEnd() const {
    return [mainThread = mainThread_] { pthread_kill(mainThread, SIGTERM); };
}

int ServiceProcess::serve(const ListenOptions& options, SampleServer::Identity identity,
                          SampleServer::Handler handler, const std::string& serving) const {
    removeReadyFile(options);
    auto started = SampleServer::start(options, std::move(identity), std::move(handler),
                                       wakeOnUnexpectedEnd());
    if (!started) {
        complain(started.error().message);
        return startFailure;
    }
    complain(serving);
    return serveUntilStopped(*started.value(), options);
}

int ServiceProcess::serveUntilStopped(SampleServer& server, const ListenOptions& options) const {
    std::cout << "listening on " << server.origin() << '\n'
              << "CA certificate: " << server.caFile().string() << std::endl;
    // Replaced in one step, so that a script that polls for the file never reads half of it.
    if (options.readyFile) {
        if (const auto error = platform::replaceFile(*options.readyFile, server.origin() + "\n")) {
            complain("cannot write the ready file " + options.readyFile->string() + ": " +
                     error->message());
            return startFailure;
        }
    }

    int received = 0;
    sigwait(&stopSignals_, &received);
    server.stop();
    removeReadyFile(options);
    if (server.endedOnItsOwn()) {
        complain("the listener stopped unexpectedly");
        return startFailure;
    }
    return 0;
}

void ServiceProcess::removeReadyFile(const ListenOptions& options) {
    if (options.readyFile) {
        std::error_code ignored;
        std::filesystem::remove(*options.readyFile, ignored);
    }
}

}  // namespace sampleservice
