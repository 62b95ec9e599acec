// tallyra-rates-server: the sample rates service on loopback. See ServerOptions::usage().
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "apps/tallyra-rates-server/RatesEndpoint.h"
#include "apps/tallyra-rates-server/RatesServer.h"
#include "apps/tallyra-rates-server/ServerOptions.h"
#include "platform/foundation/FileReplacement.h"

namespace {

constexpr int usageFailure = 2;
constexpr int startFailure = 1;

void complain(const std::string& message) {
    std::cerr << "tallyra-rates-server: " << message << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    // The stop signals are taken by sigwait on this thread. Blocked before any thread starts, they
    // stay blocked in every thread, which inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that goes away mid-answer must cost a failed write, not the process.
    std::signal(SIGPIPE, SIG_IGN);

    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto parsed = tallyra::ServerOptions::parse(arguments);
    if (!parsed) {
        complain(parsed.error().message);
        return usageFailure;
    }
    const tallyra::ServerOptions& options = parsed.value();
    if (options.helpRequested) {
        std::cout << tallyra::ServerOptions::usage() << std::flush;
        return 0;
    }

    const auto dataFile = options.resolvedDataFile();
    auto endpoint = tallyra::RatesEndpoint::load(dataFile, options.apiKey);
    if (!endpoint) {
        complain(endpoint.error().message);
        return startFailure;
    }
    const std::size_t currencyCount = endpoint.value().currencyCount();

    // A file left by an earlier run must not announce this one before it listens.
    if (options.readyFile) {
        std::error_code ignored;
        std::filesystem::remove(*options.readyFile, ignored);
    }

    const pthread_t mainThread = pthread_self();
    auto started = tallyra::RatesServer::start(options, std::move(endpoint).value(),
                                               [mainThread] { pthread_kill(mainThread, SIGTERM); });
    if (!started) {
        complain(started.error().message);
        return startFailure;
    }
    auto& server = *started.value();

    std::cout << "listening on " << server.origin() << '\n'
              << "CA certificate: " << server.caFile().string() << std::endl;
    std::cerr << "tallyra-rates-server: serving " << currencyCount << " currencies from "
              << dataFile.string() << std::endl;
    // Replaced in one step, so that a script that polls for the file never reads half of it.
    if (options.readyFile) {
        if (const auto error = platform::replaceFile(*options.readyFile, server.origin() + "\n")) {
            complain("cannot write the ready file " + options.readyFile->string() + ": " +
                     error->message());
            return startFailure;
        }
    }

    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    if (options.readyFile) {
        std::error_code ignored;
        std::filesystem::remove(*options.readyFile, ignored);
    }
    if (server.endedOnItsOwn()) {
        complain("the listener stopped unexpectedly");
        return startFailure;
    }
    return 0;
}
