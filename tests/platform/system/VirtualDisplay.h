#pragma once

// An X server of the test's own (Xvfb) on a display number it picks, gone with the object. Tests
// that need a desktop's display point DISPLAY at it.
//
// Threads: use it on the test's thread.

#include <memory>
#include <optional>
#include <string>

#include "tests/support/ChildProcess.h"

namespace testsupport {

class VirtualDisplay {
  public:
    // A running server, or none when Xvfb is not installed or did not start; `why` says which.
    static std::unique_ptr<VirtualDisplay> start(std::string& why);

    // ":N".
    const std::string& name() const { return name_; }

  private:
    VirtualDisplay(std::unique_ptr<ChildProcess> server, std::string name)
        : server_(std::move(server)), name_(std::move(name)) {}

    std::unique_ptr<ChildProcess> server_;
    std::string name_;
};

// Where PATH finds a program of that name; none when it is not there.
std::optional<std::string> programPath(const std::string& program);

}  // namespace testsupport
