#include "tests/support/TestHttpsServer.h"

#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/TemporaryFolder.h"

namespace testsupport {

std::optional<std::string> TestHttpsServer::SeenRequest::header(const std::string& name) const {
    const auto found = headers.find(name);  // the map compares names without regard to case
    if (found == headers.end()) {
        return std::nullopt;
    }
    return found->second;
}

TestHttpsServer::TestHttpsServer(Trust trust) : folder_(makeTemporaryFolder("tallyra-https")) {
    // A client that gives up closes its end while a handler still answers; the write must fail,
    // not end the test process.
    std::signal(SIGPIPE, SIG_IGN);

    certificate_ = std::make_unique<TestCertificate>(folder_ / "server.pem");
    caFile_ = certificate_->file();
    if (trust == Trust::untrusted) {
        unrelated_ = std::make_unique<TestCertificate>(folder_ / "unrelated.pem");
        caFile_ = unrelated_->file();
    }
    if (const char* previous = std::getenv("SSL_CERT_FILE")) {
        previousCaFile_ = previous;
    }
    ::setenv("SSL_CERT_FILE", caFile_.c_str(), 1);

    server_ =
        std::make_unique<httplib::SSLServer>(certificate_->certificate(), certificate_->key());
    if (!server_->is_valid()) {
        throw std::runtime_error("test server: no TLS context");
    }
    // One request per connection: no idle connection holds the server up when it stops.
    server_->set_keep_alive_max_count(1);
    const Handler toDispatch = [this](const httplib::Request& request,
                                      httplib::Response& response) { dispatch(request, response); };
    server_->Get(".*", toDispatch);
    server_->Post(".*", toDispatch);
    server_->Put(".*", toDispatch);
    server_->Patch(".*", toDispatch);
    server_->Delete(".*", toDispatch);
    server_->Options(".*", toDispatch);

    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("test server: no port on 127.0.0.1");
    }
    thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    // A stop that comes before the loop runs would be lost.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TestHttpsServer::~TestHttpsServer() {
    stop();
    if (previousCaFile_) {
        ::setenv("SSL_CERT_FILE", previousCaFile_->c_str(), 1);
    } else {
        ::unsetenv("SSL_CERT_FILE");
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string TestHttpsServer::origin() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

std::string TestHttpsServer::url(std::string_view path) const {
    return origin() + std::string(path);
}

void TestHttpsServer::handle(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(mutex_);
    scripts_[{std::move(method), std::move(path)}] = std::move(handler);
}

void TestHttpsServer::answer(std::string method, std::string path, int status, std::string body,
                             std::string contentType) {
    handle(std::move(method), std::move(path),
           [status, body = std::move(body), contentType = std::move(contentType)](
               const httplib::Request&, httplib::Response& response) {
               response.status = status;
               response.set_content(body, contentType.c_str());
           });
}

void TestHttpsServer::resetConnection(std::string method, std::string path) {
    handle(std::move(method), std::move(path),
           [](const httplib::Request& request, httplib::Response&) { dropConnection(request); });
}

void TestHttpsServer::dropConnection(const httplib::Request& request) {
    // Connecting a TCP socket to an unspecified address drops the connection with a reset, while
    // the server keeps (and later closes) the descriptor.
    sockaddr nowhere{};
    nowhere.sa_family = AF_UNSPEC;
    if (::connect(SSL_get_fd(request.ssl), &nowhere, sizeof nowhere) != 0) {
        ::shutdown(SSL_get_fd(request.ssl), SHUT_RDWR);
    }
}

bool TestHttpsServer::waitUntilTheClientLeaves(const httplib::Request& request,
                                               std::chrono::milliseconds limit) {
    // The whole request has been read: whatever the socket shows now is the client's goodbye (its
    // TLS close alert or the end of the stream).
    pollfd connection{SSL_get_fd(request.ssl), POLLIN | POLLRDHUP, 0};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        const int ready = ::poll(&connection, 1, static_cast<int>(left.count()));
        if (ready > 0) {
            return true;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

void TestHttpsServer::stall(std::string method, std::string path) {
    handle(std::move(method), std::move(path),
           [this](const httplib::Request&, httplib::Response& response) {
               holdUntilStopped();
               response.status = 503;
           });
}

void TestHttpsServer::holdUntilStopped() const {
    std::unique_lock lock(mutex_);
    stopped_.wait(lock, [this] { return stopping_; });
}

std::size_t TestHttpsServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requestCount_;
}

std::optional<TestHttpsServer::SeenRequest> TestHttpsServer::lastRequest() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

void TestHttpsServer::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        stopping_ = true;
    }
    stopped_.notify_all();
    server_->stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void TestHttpsServer::dispatch(const httplib::Request& request, httplib::Response& response) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        ++requestCount_;
        lastRequest_ = SeenRequest{request.method, request.path, request.body, request.headers};
        if (const auto found = scripts_.find({request.method, request.path});
            found != scripts_.end()) {
            handler = found->second;
        }
    }
    if (!handler) {
        response.status = 404;
        response.set_content("no script for " + request.method + " " + request.path, "text/plain");
        return;
    }
    handler(request, response);
}

}  // namespace testsupport
