/*
 * Starts a program with posix_spawn and follows it until it is reaped. The constructor builds the
 * argument list and an environment from the test's own, with TMPDIR pointing at the child's
 * folder. It then points the standard descriptors at files there and gives the child the default
 * handling of common signals. Once reaped finds that the child has ended, it keeps the exit status
 * in status_; signal and the destructor check it before they touch the pid. waitForExit polls
 * reaped every 10 ms, and the output readers read the files afresh on each call.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/TemporaryFolder.h"

extern char** environ;

namespace testsupport {

namespace {

// Keeps each inherited entry whose name no change names, then adds each change that holds '=' and
// whose name no later change repeats, so a bare "NAME" only removes. Example: changes
// {"TMPDIR=/a", "TMPDIR=/b", "HOME"} drop the inherited TMPDIR and HOME and add only "TMPDIR=/b".
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> merged;
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        bool changed = false;
        for (const std::string& change : changes) {
            changed = changed || nameOf(change) == nameOf(text);
        }
        if (!changed) {
            merged.push_back(text);
        }
    }
    // A later change of the same variable wins.
    for (std::size_t index = 0; index < changes.size(); ++index) {
        const std::string& change = changes[index];
        const bool changedLater =
            std::any_of(changes.begin() + static_cast<std::ptrdiff_t>(index) + 1, changes.end(),
                        [&](const std::string& later) { return nameOf(later) == nameOf(change); });
        if (!changedLater && change.find('=') != std::string::npos) {
            merged.push_back(change);
        }
    }
    return merged;
}

// The pointers point into `texts`, which must outlive the result and stay unresized; the trailing
// null ends the list as exec expects.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

}  // namespace

std::optional<std::filesystem::path> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        // An empty folder, as from "::" in PATH, is skipped rather than tried as a relative name.
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::string fileContents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

ChildProcess::ChildProcess(std::string program, std::vector<std::string> arguments,
                           const std::vector<std::string>& environment,
                           const std::vector<int>& closed)
    : folder_(makeTemporaryFolder("tallyra-child")) {
    // posix_spawn takes argv[0] as the path and does not search PATH, so `program` must be a path
    // such as findProgram returns.
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv = pointers(arguments);
    // What the child leaves in the temporary folder goes with its own folder, even when it is
    // killed before it can clean up.
    std::vector<std::string> changes = {"TMPDIR=" + folder_.string()};
    changes.insert(changes.end(), environment.begin(), environment.end());
    std::vector<std::string> variables = mergedEnvironment(changes);
    std::vector<char*> envp = pointers(variables);

    const std::string out = (folder_ / "stdout").string();
    const std::string err = (folder_ / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::pair<int, std::string> streams[] = {
        {STDIN_FILENO, "/dev/null"}, {STDOUT_FILENO, out}, {STDERR_FILENO, err}};
    for (const auto& [fd, path] : streams) {
        // A descriptor named in `closed` is closed even though a file is given for it.
        if (std::find(closed.begin(), closed.end(), fd) != closed.end()) {
            posix_spawn_file_actions_addclose(&actions, fd);
        } else if (fd == STDIN_FILENO) {
            posix_spawn_file_actions_addopen(&actions, fd, path.c_str(), O_RDONLY, 0);
        } else {
            posix_spawn_file_actions_addopen(&actions, fd, path.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
    }

    // The test process may ignore or block signals (the test server ignores SIGPIPE); the child
    // starts as from a shell.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int number : {SIGINT, SIGTERM, SIGPIPE}) {
        sigaddset(&defaults, number);
    }
    // The empty mask and the default handling take effect only with both flags set.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const int failed =
        ::posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number rather than setting errno. The folder goes here because
    // no destructor runs when the constructor throws.
    if (failed != 0) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        throw std::runtime_error("child process: cannot spawn " + program + ": " +
                                 std::strerror(failed));
    }
}

ChildProcess::~ChildProcess() {
    // Once status_ is set the pid has been reaped, so it is not killed again.
    if (!status_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int ignored = 0;
        ::waitpid(pid_, &ignored, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

bool ChildProcess::reaped() {
    if (status_) {
        return true;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) {
        return false;
    }
    // A child ended by SIGTERM (15) gives 143.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

void ChildProcess::signal(int number) const {
    if (!status_) {
        ::kill(pid_, number);
    }
}

std::optional<int> ChildProcess::waitForExit(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!reaped()) {
        // On timeout the child gets SIGKILL and the result is none.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
}

// Read whole on each call, so it can be polled while the child still writes.
std::string ChildProcess::standardOutput() const {
    return fileContents(folder_ / "stdout");
}

std::string ChildProcess::standardError() const {
    return fileContents(folder_ / "stderr");
}

}  // namespace testsupport
