#include "tests/support/XvfbServer.h"

#include <chrono>
#include <csignal>
#include <stdexcept>

#include "tests/support/Eventually.h"

namespace testsupport {

platform::Result<std::unique_ptr<XvfbServer>, std::string> XvfbServer::start(int width,
                                                                             int height) {
    const auto program = findProgram("Xvfb");
    if (!program) {
        return std::string(
            "Xvfb is not installed: tests that need a display server need it (Debian package "
            "xvfb, which scripts/setup installs)");
    }
    // Xvfb chooses a free display number and writes it to its standard output, which goes to a
    // file, once it takes clients. It ends when its last client leaves, so that a test killed
    // before it could end the server leaves none behind.
    std::unique_ptr<ChildProcess> process;
    try {
        process = std::make_unique<ChildProcess>(
            program->string(),
            std::vector<std::string>{"-displayfd", "1", "-screen", "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x24",
                                     "-nolisten", "tcp", "-terminate"});
    } catch (const std::runtime_error& error) {
        return std::string(error.what());
    }
    // A safety net only: the server is ready in well under a second.
    const auto reported = [&process] { return process->standardOutput().find('\n'); };
    eventually([&] { return reported() != std::string::npos || process->reaped(); },
               std::chrono::seconds(30));
    const std::string out = process->standardOutput();
    if (const auto end = out.find('\n'); end != std::string::npos) {
        return std::unique_ptr<XvfbServer>(
            new XvfbServer(std::move(process), ":" + out.substr(0, end)));
    }
    if (process->reaped()) {
        return "Xvfb ended before it took clients: " + process->standardError();
    }
    return "Xvfb did not report its display: " + process->standardError();
}

XvfbServer::XvfbServer(std::unique_ptr<ChildProcess> process, std::string display)
    : process_(std::move(process)), display_(std::move(display)) {}

XvfbServer::~XvfbServer() {
    // Asked to end, the server removes its lock file and socket.
    process_->signal(SIGTERM);
    process_->waitForExit(std::chrono::seconds(10));
}

}  // namespace testsupport
