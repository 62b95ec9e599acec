/*
 * Runs a session dbus-daemon as a child process for a test and makes it the process's session bus.
 * The constructor writes a configuration into a fresh temporary folder, forks and execs the daemon
 * with standard output on a pipe, and waits for the address line it prints once it listens. That
 * address is stored and exported as DBUS_SESSION_BUS_ADDRESS. The destructor unsets the variable,
 * ends and reaps the daemon, and removes the folder.
 */
#include "tests/platform/system/PrivateSessionBus.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "tests/support/TemporaryFolder.h"

namespace testsupport {
namespace {

// Listens on a socket the daemon names inside `folder`, accepts only EXTERNAL authentication, and
// lets clients own any name and send to any destination, with eavesdropping allowed.
std::string configuration(const std::filesystem::path& folder) {
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)" +
           folder.string() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

}  // namespace

PrivateSessionBus::PrivateSessionBus() : folder_(makeTemporaryFolder("tallyra-bus")) {
    const auto config = folder_ / "bus.conf";
    std::ofstream(config) << configuration(folder_);

    // --nofork keeps the daemon as pid_ so the destructor can signal and reap it;
    // --print-address=1 sends its address to the pipe below.
    std::vector<std::string> arguments = {TALLYRA_DBUS_DAEMON, "--config-file=" + config.string(),
                                          "--nofork", "--print-address=1"};
    // Built before fork so the child does not allocate; the pointers borrow the buffers of
    // `arguments`, which live until execv.
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const std::string log = (folder_ / "daemon.log").string();

    int pipe[2];
    // Close-on-exec keeps the pipe out of the daemon except for the standard-output copy dup2
    // makes, so the read below ends when the daemon exits.
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe for the bus address");
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        // Only calls that are safe after fork until exec. The daemon ends with the test program,
        // even when that crashes, and its messages go to its folder.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int logFile = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(pipe[1], STDOUT_FILENO);
        if (logFile >= 0) {
            ::dup2(logFile, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipe[1]);
    if (pid_ < 0) {
        ::close(pipe[0]);
        throw std::runtime_error("cannot start " + std::string(TALLYRA_DBUS_DAEMON));
    }
    // The daemon prints its address once it listens; an end of the pipe first means it failed.
    char c = 0;
    // Reads up to the first newline, one byte at a time so nothing after it is taken; end of file
    // or an error ends the loop early.
    while (::read(pipe[0], &c, 1) == 1 && c != '\n') {
        address_ += c;
    }
    ::close(pipe[0]);
    // Nothing printed means the daemon exited before listening; it is ended and reaped before
    // throwing.
    if (address_.empty()) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        throw std::runtime_error("the bus daemon printed no address");
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
}

PrivateSessionBus::~PrivateSessionBus() {
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Guards kill, since a pid of -1 or 0 would signal more than the daemon.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace testsupport
