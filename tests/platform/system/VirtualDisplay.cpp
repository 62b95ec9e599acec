#include "tests/platform/system/VirtualDisplay.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace testsupport {

std::optional<std::string> programPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const auto candidate = std::filesystem::path(folder) / program;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return std::nullopt;
}

std::unique_ptr<VirtualDisplay> VirtualDisplay::start(std::string& why) {
    const auto xvfb = programPath("Xvfb");
    if (!xvfb) {
        why = "Xvfb is not installed (scripts/setup installs it)";
        return nullptr;
    }
    // The server picks a free display number and writes it to its standard output once it
    // accepts connections.
    auto server = std::make_unique<ChildProcess>(
        *xvfb, std::vector<std::string>{"-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                                        "640x480x24"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string printed = server->standardOutput();
        if (printed.find('\n') != std::string::npos) {
            return std::unique_ptr<VirtualDisplay>(
                new VirtualDisplay(std::move(server), ":" + printed.substr(0, printed.find('\n'))));
        }
        if (server->reaped()) {
            why = "Xvfb ended at start: " + server->standardError();
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    why = "Xvfb did not start within 30 seconds";
    return nullptr;
}

}  // namespace testsupport
