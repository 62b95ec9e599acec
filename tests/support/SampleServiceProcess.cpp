#include "tests/support/SampleServiceProcess.h"

#include <unistd.h>

#include <chrono>
#include <thread>

namespace testsupport {

namespace {

// Each server of a test process gets its own ready file beside the other temporary files.
std::filesystem::path newReadyFile() {
    static int counter = 0;
    return std::filesystem::temp_directory_path() /
           ("tallyra-ready-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

}  // namespace

std::vector<std::string> SampleServiceProcess::launchArguments(
    const std::string& program, const std::vector<std::string>& launcher,
    const std::filesystem::path& readyFile, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--ready-file", readyFile.string()});
    if (!launcher.empty()) {
        arguments.insert(arguments.begin(), program);
        arguments.insert(arguments.begin(), launcher.begin() + 1, launcher.end());
    }
    return arguments;
}

SampleServiceProcess::SampleServiceProcess(const std::string& program,
                                           const std::vector<std::string>& arguments,
                                           const std::vector<std::string>& environment,
                                           const std::vector<std::string>& launcher)
    : readyFile_(newReadyFile()),
      child_(launcher.empty() ? program : launcher.front(),
             launchArguments(program, launcher, readyFile_, arguments), environment) {}

SampleServiceProcess::~SampleServiceProcess() {
    std::error_code ignored;
    std::filesystem::remove(readyFile_, ignored);
}

std::optional<std::string> SampleServiceProcess::waitUntilReady() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        // The service writes the file aside and renames it: once there, it is whole.
        if (std::filesystem::exists(readyFile_)) {
            std::string origin = fileContents(readyFile_);
            while (!origin.empty() && (origin.back() == '\n' || origin.back() == '\r')) {
                origin.pop_back();
            }
            return origin;
        }
        if (child_.reaped()) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

std::string SampleServiceProcess::caFile() const {
    const std::string out = standardOutput();
    const std::string marker = "CA certificate: ";
    const auto start = out.find(marker);
    if (start == std::string::npos) {
        return {};
    }
    const auto end = out.find('\n', start);
    return out.substr(start + marker.size(), end - start - marker.size());
}

}  // namespace testsupport
