#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace testsupport {

// A message bus of the test's own: a dbus-daemon whose configuration knows no services (nothing
// starts on demand), made this process's session bus (DBUS_SESSION_BUS_ADDRESS) for as long as it
// lives. Afterwards the process has no session bus again, as the test desktop has none.
//
// While it lives, nothing may use GIO's shared session bus connection (`g_bus_get`, which GIO's
// application launching uses): that connection ends the process when its bus goes away. The
// system services' own back-ends open connections of their own.
//
// Threads: use it on the test's thread. It owns the daemon and its folder: destroying it ends the
// daemon, reaps it and removes the folder. Start-up failures throw std::runtime_error, for the
// test cannot go on then.
class PrivateSessionBus {
  public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& address() const { return address_; }

  private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    std::string address_;
};

}  // namespace testsupport
