#include "tests/platform/window/XvfbServer.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace platform::ui {

namespace {

// The program on PATH, or none.
std::optional<std::filesystem::path> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace

Result<std::unique_ptr<XvfbServer>, std::string> XvfbServer::start(int width, int height) {
    const auto program = findProgram("Xvfb");
    if (!program) {
        return std::string(
            "Xvfb is not installed: the window's tests need it (Debian package xvfb, which "
            "scripts/setup installs)");
    }
    // Xvfb chooses a free display number and writes it to its standard output, which goes to a
    // file, once it takes clients. It ends when its last client leaves, so that a test killed
    // before it could end the server leaves none behind.
    std::unique_ptr<testsupport::ChildProcess> process;
    try {
        process = std::make_unique<testsupport::ChildProcess>(
            program->string(),
            std::vector<std::string>{"-displayfd", "1", "-screen", "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x24",
                                     "-nolisten", "tcp", "-terminate"});
    } catch (const std::runtime_error& error) {
        return std::string(error.what());
    }
    // A safety net only: the server is ready in well under a second.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (true) {
        const std::string out = process->standardOutput();
        if (const auto end = out.find('\n'); end != std::string::npos) {
            return std::unique_ptr<XvfbServer>(
                new XvfbServer(std::move(process), ":" + out.substr(0, end)));
        }
        if (process->reaped()) {
            return "Xvfb ended before it took clients: " + process->standardError();
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return "Xvfb did not report its display: " + process->standardError();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

XvfbServer::XvfbServer(std::unique_ptr<testsupport::ChildProcess> process, std::string display)
    : process_(std::move(process)), display_(std::move(display)) {}

XvfbServer::~XvfbServer() {
    // Asked to end, the server removes its lock file and socket.
    process_->signal(SIGTERM);
    process_->waitForExit(std::chrono::seconds(10));
}

}  // namespace platform::ui
