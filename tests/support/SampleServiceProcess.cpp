#include "tests/support/SampleServiceProcess.h"

#include <unistd.h>

#include <chrono>

#include "tests/support/Eventually.h"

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
    // The service writes the file aside and renames it: once there, it is whole.
    const auto ready = [this] { return std::filesystem::exists(readyFile_); };
    if (!eventually([&] { return ready() || child_.reaped(); }, std::chrono::minutes(1)) ||
        !ready()) {
        return std::nullopt;
    }
    std::string origin = fileContents(readyFile_);
    while (!origin.empty() && (origin.back() == '\n' || origin.back() == '\r')) {
        origin.pop_back();
    }
    return origin;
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
