#pragma once

// The desktop that every test of the system services runs on, set up once per test program before
// the first test: XDG data folders that hold only the test's own applications, no session bus (a
// test may start a private one), no display, and no sound server or device. So the tests see the
// same desktop on every machine, and no test reaches the user's applications, bus or speakers.
//
// The applications, each a `record-launch` that writes its arguments into the launch pipe:
//   "tallyra-test-handler.desktop", the handler of the address scheme "tallyra-test" (it records
//   the address), and "tallyra-test-settings.desktop", a settings application (it records
//   "settings").
//
// Threads: use it on the test's thread.

#include <chrono>
#include <optional>
#include <string>

namespace testsupport {

// The next line that a launched application wrote; none when nothing arrived within `limit`.
std::optional<std::string> nextLaunch(std::chrono::seconds limit = std::chrono::seconds(60));

}  // namespace testsupport
