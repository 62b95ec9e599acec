#pragma once

// A D-Bus message bus of the test's own: a dbus-daemon whose configuration knows no services
// (nothing starts on demand) and lets every client own any name and send anything, so that a test
// can stand in for the desktop's services without touching the machine's buses.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace platform::system {

// A session bus is this process's session bus (DBUS_SESSION_BUS_ADDRESS) for as long as it lives;
// afterwards the process has none again, as the test desktop has none. While one lives, nothing may
// use GIO's shared session bus connection (`g_bus_get`, which GIO's application launching uses):
// that connection ends the process when its bus goes away. The system services' own back-ends open
// connections of their own.
//
// Threads: make and destroy it on the test's thread. It owns the daemon and its folder: destroying
// it ends the daemon, reaps it and removes the folder; the daemon also ends when the thread that
// made it does, even when the test program crashes.
class PrivateBus {
  public:
    enum class Kind { session, system };

    // Starts the daemon listening on `socket` where one is given (where the clients under test look
    // for the bus), else on a socket of its own in its folder, and returns once it takes
    // connections. Throws std::runtime_error when it does not start, for the test cannot go on
    // then.
    explicit PrivateBus(Kind kind, std::filesystem::path socket = {});
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& address() const { return address_; }

  private:
    const Kind kind_;
    const std::filesystem::path folder_;
    const std::filesystem::path socket_;  // empty: the daemon chose one in `folder_`
    pid_t pid_ = -1;
    std::string address_;
};

}  // namespace platform::system
