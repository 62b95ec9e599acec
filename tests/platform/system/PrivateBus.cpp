/*
 * Starts a dbus-daemon as a child process with a generated configuration, reads back the address
 * it prints, and stops it again on destruction. The constructor writes the configuration into a
 * fresh temporary folder, forks and execs the daemon with its standard output on a pipe, and
 * blocks until the first line arrives there; that line becomes address_. A session bus is also
 * published through DBUS_SESSION_BUS_ADDRESS until the destructor unsets it. The destructor then
 * ends and reaps the daemon and removes the socket and folder. Constructor failures remove the
 * folder and throw.
 */
#include "tests/platform/system/PrivateBus.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"

namespace platform::system {
namespace {

// Builds the daemon's XML configuration: the bus type from `kind`, the given listen address,
// EXTERNAL authentication only, and a default policy that lets every user connect, own any name,
// and send and receive all four message types. No service directory is named, so the daemon
// activates nothing.
std::string configuration(PrivateBus::Kind kind, const std::string& listen) {
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>)" +
           std::string(kind == PrivateBus::Kind::system ? "system" : "session") + R"(</type>
  <listen>)" +
           listen + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
)";
}

}  // namespace

PrivateBus::PrivateBus(Kind kind, std::filesystem::path socket)
    : kind_(kind),
      folder_(testsupport::makeTemporaryFolder("tallyra-bus")),
      socket_(std::move(socket)) {
    // Without a socket the daemon names one inside the folder itself. With one, a stale file at
    // that path is removed first so the daemon can bind there, and the listen address names the
    // path exactly.
    std::string listen = "unix:dir=" + folder_.string();
    if (!socket_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(socket_, ignored);
        listen = "unix:path=" + socket_.string();
    }
    const auto config = folder_ / "bus.conf";
    std::ofstream(config) << configuration(kind, listen);

    // --nofork keeps the daemon as the forked child, so pid_ is the pid that kill and waitpid
    // need; --print-address=1 writes the address to descriptor 1, which the child points at the
    // pipe.
    std::vector<std::string> arguments = {TALLYRA_DBUS_DAEMON, "--config-file=" + config.string(),
                                          "--nofork", "--nopidfile", "--print-address=1"};
    // argv is built before fork so the child need not allocate; its pointers borrow the buffers of
    // `arguments`, which stay alive until execv.
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const std::string log = (folder_ / "daemon.log").string();
    // The destructor does not run for a bus that did not start.
    auto fail = [this](const std::string& why) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        return std::runtime_error("private bus: " + why);
    };

    // O_CLOEXEC keeps both ends out of the daemon except the copy dup2 makes on its standard
    // output, so once the daemon exits the read below sees end of file instead of blocking.
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        throw fail("no pipe for the bus address");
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
        throw fail("cannot start " + std::string(TALLYRA_DBUS_DAEMON));
    }
    // The daemon prints its address once it listens; an end of the pipe first means it failed.
    char c = 0;
    // One byte at a time so nothing past the first newline is consumed; end of file or a read
    // error also ends the loop with whatever came before.
    while (::read(pipe[0], &c, 1) == 1 && c != '\n') {
        address_ += c;
    }
    ::close(pipe[0]);
    // An empty address means the daemon exited before listening; it is ended and reaped before
    // throwing, and its log joins the message.
    if (address_.empty()) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        throw fail("dbus-daemon printed no address: " + testsupport::fileContents(log));
    }
    if (kind_ == Kind::session) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
}

// Undoes the constructor in reverse: the environment first, then the daemon is ended and reaped
// before its socket and folder are removed.
PrivateBus::~PrivateBus() {
    if (kind_ == Kind::session) {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    std::error_code ignored;
    // A socket given by the caller lies outside the folder, so it is removed on its own.
    if (!socket_.empty()) {
        std::filesystem::remove(socket_, ignored);
    }
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace platform::system
