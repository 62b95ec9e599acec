#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "tests/support/TestCertificate.h"

namespace testsupport {

// An HTTPS server on 127.0.0.1, inside the test process, on a port that the system picks. Each test
// scripts its answers per method and path.
//
// Threads: construct, script, stop and destroy it on the test's thread; handlers run on the
// server's own threads; `requestCount` and `lastRequest` are safe anywhere. The server owns a
// temporary folder with its certificates and removes it when destroyed.
//
// Trust: while it lives, the server points SSL_CERT_FILE at a CA file (the previous value comes
// back afterwards). A trusted server names its own certificate there, so the HTTP client accepts
// it; an untrusted one names an unrelated certificate, so that verification must refuse it. One
// server at a time per test sets the variable.
class TestHttpsServer {
  public:
    enum class Trust { trusted, untrusted };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // A request as it arrived.
    struct SeenRequest {
        std::string method;
        std::string path;
        std::string body;
        httplib::Headers headers;

        std::optional<std::string> header(const std::string& name) const;
    };

    explicit TestHttpsServer(Trust trust = Trust::trusted);
    ~TestHttpsServer();
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    int port() const { return port_; }
    // "https://127.0.0.1:PORT".
    std::string origin() const;
    // The origin followed by `path`.
    std::string url(std::string_view path) const;
    // The CA file that SSL_CERT_FILE names while the server lives.
    const std::filesystem::path& caFile() const { return caFile_; }

    // The latest script for a method and path wins; a request without one gets 404.
    void handle(std::string method, std::string path, Handler handler);
    void answer(std::string method, std::string path, int status, std::string body,
                std::string contentType = "application/json");
    // Resets the TCP connection once the request has arrived, without an answer.
    void resetConnection(std::string method, std::string path);
    // Drops the connection that carried `request` with a TCP reset, from inside a handler.
    static void dropConnection(const httplib::Request& request);
    // From inside a handler: waits until the client closes the connection that carried `request`,
    // as a client does once it has given up on the answer. True when it did within `limit`.
    static bool waitUntilTheClientLeaves(const httplib::Request& request,
                                         std::chrono::milliseconds limit);
    // Never answers: the handler waits until the server stops.
    void stall(std::string method, std::string path);
    // Holds the handler that calls it until the server stops, as `stall` does.
    void holdUntilStopped() const;

    std::size_t requestCount() const;
    std::optional<SeenRequest> lastRequest() const;

    // Releases stalled handlers and stops serving. Later calls do nothing.
    void stop();

  private:
    void dispatch(const httplib::Request& request, httplib::Response& response);

    std::filesystem::path folder_;
    std::unique_ptr<TestCertificate> certificate_;
    std::unique_ptr<TestCertificate> unrelated_;
    std::filesystem::path caFile_;
    std::optional<std::string> previousCaFile_;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable stopped_;
    // Guarded by `mutex_`.
    std::map<std::pair<std::string, std::string>, Handler> scripts_;
    bool stopping_ = false;
    std::size_t requestCount_ = 0;
    std::optional<SeenRequest> lastRequest_;
};

}  // namespace testsupport
