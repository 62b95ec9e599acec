#include "tests/platform/system/PrivateBus.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "platform/system/BusConnection.h"
#include "tests/support/TemporaryFolder.h"

namespace platform::system {

std::filesystem::path findProgram(const std::string& name) {
    for (const char* folder : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

PrivateBus::PrivateBus(Kind kind, std::filesystem::path socket)
    : folder_(testsupport::makeTemporaryFolder("tallyra-bus")),
      socket_(socket.empty() ? folder_ / "bus" : std::move(socket)),
      address_("unix:path=" + socket_.string()) {
    std::error_code ignored;
    std::filesystem::remove(socket_, ignored);
    const std::filesystem::path config = folder_ / "bus.conf";
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                             "Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n"
                          << "  <type>" << (kind == Kind::system ? "system" : "session")
                          << "</type>\n"
                          << "  <listen>" << address_ << "</listen>\n"
                          << "  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow user=\"*\"/>\n"
                             "    <allow own=\"*\"/>\n"
                             "    <allow send_type=\"method_call\"/>\n"
                             "    <allow send_type=\"signal\"/>\n"
                             "    <allow send_type=\"method_return\"/>\n"
                             "    <allow send_type=\"error\"/>\n"
                             "    <allow receive_type=\"method_call\"/>\n"
                             "    <allow receive_type=\"signal\"/>\n"
                             "    <allow receive_type=\"method_return\"/>\n"
                             "    <allow receive_type=\"error\"/>\n"
                             "  </policy>\n"
                             "</busconfig>\n";
    const std::filesystem::path program = findProgram("dbus-daemon");
    if (program.empty()) {
        throw std::runtime_error("private bus: no dbus-daemon (package dbus-daemon)");
    }
    daemon_ = std::make_unique<testsupport::ChildProcess>(
        program.string(),
        std::vector<std::string>{"--config-file=" + config.string(), "--nofork", "--nopidfile"});

    // A safety net only: the daemon takes connections within moments.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!BusConnection::connect(address_, nullptr)) {
        if (daemon_->reaped() || std::chrono::steady_clock::now() >= deadline) {
            throw std::runtime_error("private bus: dbus-daemon did not start: " +
                                     daemon_->standardError());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

PrivateBus::~PrivateBus() {
    daemon_->signal(SIGTERM);
    static_cast<void>(daemon_->waitForExit(std::chrono::seconds(60)));
    daemon_.reset();
    std::error_code ignored;
    std::filesystem::remove(socket_, ignored);
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace platform::system
