#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A program run as a child process in a temporary folder of its own, its standard output and
// error going to files there, its standard input from /dev/null.
//
// Environment: the test's own, changed by `environment`: "NAME=VALUE" sets a variable, a bare
// "NAME" removes it. TMPDIR is the child's folder unless `environment` says otherwise.
//
// Threads: use it on the test's thread. It owns the child and the folder: destroying it kills a
// child still running, reaps it and removes the folder. Spawning failures throw std::runtime_error,
// for the test cannot go on then.
class ChildProcess {
  public:
    // `closed` names standard descriptors (0, 1, 2) that the child starts without, as a shell's
    // `>&-` leaves them.
    ChildProcess(std::string program, std::vector<std::string> arguments,
                 const std::vector<std::string>& environment = {},
                 const std::vector<int>& closed = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    void signal(int number) const;
    // Reaps the child without waiting; true once it has ended.
    bool reaped();
    // The exit status, or 128 plus the number of the signal that ended it; none when it did not end
    // within `limit` (it is killed then).
    std::optional<int> waitForExit(std::chrono::seconds limit = std::chrono::seconds(120));

    std::string standardOutput() const;
    std::string standardError() const;
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Where PATH finds an executable program of that name; none when it is not there.
std::optional<std::filesystem::path> findProgram(const std::string& name);

// The whole contents of a file, or the empty text.
std::string fileContents(const std::filesystem::path& file);

}  // namespace testsupport
