#pragma once

// A D-Bus message bus of the test's own: a dbus-daemon that listens on a socket in a temporary
// folder and lets every client own any name and send anything, so that a test can stand in for
// the desktop's services without touching the machine's buses.

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/ChildProcess.h"

namespace platform::system {

class PrivateBus {
  public:
    enum class Kind { session, system };

    // Starts the daemon listening on `socket` (in a temporary folder of its own when empty) and
    // waits until it takes connections. Throws std::runtime_error when it does not start.
    explicit PrivateBus(Kind kind, std::filesystem::path socket = {});
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& address() const { return address_; }

  private:
    std::filesystem::path folder_;
    std::filesystem::path socket_;
    std::string address_;
    std::unique_ptr<testsupport::ChildProcess> daemon_;
};

// The first of the folders where Debian keeps programs that holds `name`; empty when none does.
std::filesystem::path findProgram(const std::string& name);

}  // namespace platform::system
