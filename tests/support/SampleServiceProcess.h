#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace testsupport {

// A sample service (the rates service, the ad service) as a child process: `program` started with
// "--ready-file" in its folder before the given arguments; through `launcher` when one is given (a
// program and its arguments, such as {"unshare", "--user"}). Same threads and ownership as
// ChildProcess.
class SampleServiceProcess {
  public:
    SampleServiceProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {},
                         const std::vector<std::string>& launcher = {});
    ~SampleServiceProcess();
    SampleServiceProcess(const SampleServiceProcess&) = delete;
    SampleServiceProcess& operator=(const SampleServiceProcess&) = delete;

    // The origin that the ready file announces, once it does; none when the child ended first (or,
    // as a safety net, after a minute).
    std::optional<std::string> waitUntilReady();
    // The CA certificate it prints at start, once ready.
    std::string caFile() const;

    void signal(int number) const { child_.signal(number); }
    std::optional<int> waitForExit() { return child_.waitForExit(std::chrono::seconds(30)); }
    std::string standardOutput() const { return child_.standardOutput(); }
    std::string standardError() const { return child_.standardError(); }
    const std::filesystem::path& readyFile() const { return readyFile_; }
    const std::filesystem::path& folder() const { return child_.folder(); }

  private:
    // The program's arguments: the launcher's, the service, then the ready file and `arguments`.
    static std::vector<std::string> launchArguments(const std::string& program,
                                                    const std::vector<std::string>& launcher,
                                                    const std::filesystem::path& readyFile,
                                                    std::vector<std::string> arguments);

    std::filesystem::path readyFile_;
    ChildProcess child_;
};

}  // namespace testsupport
