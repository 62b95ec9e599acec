#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A desktop portal with nothing but the e-mail interface, on a bus the test started: it owns the
// name "org.freedesktop.portal.Desktop", takes every ComposeEmail call, remembers what it was
// given, and answers each request at once with the same response (0 success, 1 cancelled,
// 2 other), or never when the response is none.
//
// Threads: it serves on a thread of its own; every member is safe on any thread. The constructor
// returns once the portal serves; failures to set it up throw std::runtime_error.
class FakeEmailPortal {
  public:
    struct Call {
        std::string parentWindow;
        std::vector<std::string> addresses;
        std::string subject;  // empty when not given
        std::string body;     // empty when not given
        bool hasSubject = false;
        bool hasBody = false;
        std::string handleToken;
    };

    FakeEmailPortal(const std::string& busAddress, std::optional<std::uint32_t> response);
    ~FakeEmailPortal();
    FakeEmailPortal(const FakeEmailPortal&) = delete;
    FakeEmailPortal& operator=(const FakeEmailPortal&) = delete;

    std::vector<Call> calls() const;
    // Returns once `count` calls have come.
    void waitForCalls(std::size_t count) const;

  private:
    struct Service;
    std::unique_ptr<Service> service_;
    std::thread thread_;
};

}  // namespace testsupport
