#pragma once

// An X server of the test's own: Xvfb on a display number that it picks itself and reports, so
// that a test never draws on, or clicks in, a display that someone uses. Without Xvfb installed
// it fails with a message that says what to install.
//
// The server ends when destroyed, and by itself when its last client leaves: keep a connection
// open for as long as the tests need it.
//
// Threads: start and destroy it on the test's thread.

#include <memory>
#include <string>

#include "platform/foundation/Result.h"
#include "tests/support/ChildProcess.h"

namespace testsupport {

class XvfbServer {
  public:
    // A server with one screen of `width` x `height` pixels at 24 bits, ready for clients, or why
    // there is none.
    static platform::Result<std::unique_ptr<XvfbServer>, std::string> start(int width, int height);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", for DISPLAY.
    const std::string& display() const { return display_; }

  private:
    XvfbServer(std::unique_ptr<ChildProcess> process, std::string display);

    std::unique_ptr<ChildProcess> process_;
    std::string display_;
};

}  // namespace testsupport
