#include "apps/sample-service/SampleServer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "apps/devcert/SelfSignedCertificate.h"

namespace sampleservice {

namespace {

constexpr std::string_view caFileName = "ca.pem";
constexpr std::string_view keyFileName = "key.pem";

// A client chooses the method and the path; neither may forge or break a line of the log.
std::string printable(std::string_view text) {
    if (text.empty()) {
        return "-";
    }
    std::string out;
    for (const unsigned char c : text) {
        if (c < 0x21 || c > 0x7e) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void logRequest(const httplib::Request& request, const httplib::Response& response) {
    const std::string line = printable(request.method) + " " + printable(request.path) + " " +
                             std::to_string(response.status) + "\n";
    // One write per line, so that lines of concurrent requests never mix.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

bool isIPv6(const std::string& host) {
    in6_addr address{};
    return ::inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

// Why the address cannot be bound, in words that say what to do. The server library only says
// that it failed, so a socket of our own tries the same bind.
std::string whyNotBound(const std::string& host, int port) {
    const std::string pickAnother = "pick another with --port N, or --port 0 for a free one";
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 ||
        found == nullptr) {
        return "the address cannot be resolved";
    }
    int error = 0;
    const int fd =
        ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    if (fd < 0) {
        error = errno;
    } else {
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0) {
            error = errno;
        }
        ::close(fd);
    }
    ::freeaddrinfo(found);
    switch (error) {
        case EADDRINUSE:
            return "the port is in use; " + pickAnother;
        case EACCES:
            return std::string("permission denied") +
                   (port < 1024 ? " (ports below 1024 need privileges)" : "") + "; " + pickAnother;
        case EADDRNOTAVAIL:
            return "the address is not one of this machine's; type --host 127.0.0.1";
        case 0:
            return "the port was taken or refused just then; try again, or " + pickAnother;
        default:
            return std::string(std::strerror(error)) + "; " + pickAnother;
    }
}

std::filesystem::path absoluteOrAsGiven(const std::filesystem::path& path) {
    std::error_code error;
    auto full = std::filesystem::absolute(path, error);
    return error ? path : full;
}

}  // namespace

SampleServer::SampleServer(Key, Identity identity, Handler handler,
                           std::function<void()> onUnexpectedEnd)
    : identity_(std::move(identity)),
      handler_(std::move(handler)),
      onUnexpectedEnd_(std::move(onUnexpectedEnd)) {}

SampleServer::~SampleServer() {
    stop();
}

platform::Result<std::unique_ptr<SampleServer>, ServerError> SampleServer::start(
    const ListenOptions& options, Identity identity, Handler handler,
    std::function<void()> onUnexpectedEnd) {
    auto server = std::make_unique<SampleServer>(Key(), std::move(identity), std::move(handler),
                                                 std::move(onUnexpectedEnd));
    if (auto error = server->prepareCertificate(options)) {
        return std::move(*error);
    }
    if (auto error = server->listen(options)) {
        return std::move(*error);
    }
    return server;
}

std::optional<ServerError> SampleServer::prepareCertificate(const ListenOptions& options) {
    if (options.certificateFile) {
        server_ = std::make_unique<httplib::SSLServer>(options.certificateFile->c_str(),
                                                       options.keyFile->c_str());
        if (!server_->is_valid()) {
            return ServerError{"cannot serve with the certificate " +
                               options.certificateFile->string() + " and the key " +
                               options.keyFile->string() +
                               ": both must be PEM files and the key must belong to the "
                               "certificate"};
        }
        caFile_ = absoluteOrAsGiven(*options.certificateFile);
        return std::nullopt;
    }

    auto generated = devcert::SelfSignedCertificate::generate(identity_.certificateName);
    if (!generated) {
        return ServerError{"cannot generate a certificate: " + generated.error().message};
    }
    const devcert::SelfSignedCertificate& certificate = generated.value();

    std::filesystem::path folder;
    if (options.certificateFolder) {
        folder = *options.certificateFolder;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            return ServerError{"cannot make the folder " + folder.string() + ": " +
                               error.message()};
        }
        // Kept with the certificate, so that a later start can serve the same one with --cert
        // and --key and clients go on trusting it.
        if (auto failed = certificate.writeKey(folder / keyFileName)) {
            return ServerError{failed->message};
        }
    } else {
        std::error_code error;
        const auto temporary = std::filesystem::temp_directory_path(error);
        if (error) {
            return ServerError{"no temporary folder: " + error.message()};
        }
        std::string pattern = (temporary / (identity_.folderStem + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            return ServerError{"cannot make a folder in " + temporary.string() + ": " +
                               std::strerror(errno)};
        }
        folder = pattern;
        temporaryFolder_ = folder;
    }
    caFile_ = absoluteOrAsGiven(folder / caFileName);
    if (auto failed = certificate.writeCertificate(caFile_)) {
        return ServerError{failed->message};
    }

    server_ = std::make_unique<httplib::SSLServer>(certificate.certificate(), certificate.key());
    if (!server_->is_valid()) {
        return ServerError{"cannot set up TLS with the generated certificate"};
    }
    return std::nullopt;
}

std::optional<ServerError> SampleServer::listen(const ListenOptions& options) {
    // An idle connection that the client keeps open holds up a stop for at most this long.
    server_->set_keep_alive_timeout(1);
    // The sample services take short requests only.
    server_->set_payload_max_length(64 * 1024);
    // Answers go out at once: without this, the headers and the body of an answer wait for the
    // client's delayed acknowledgement, some 40 ms a request on loopback.
    server_->set_socket_options([](socket_t socket) {
        const int on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    });
    server_->set_logger(logRequest);
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        handler_(request, response);
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Patch(".*", handler);
    server_->Delete(".*", handler);
    server_->Options(".*", handler);

    int port = options.port;
    if (port == 0) {
        port = server_->bind_to_any_port(options.host);
    } else if (!server_->bind_to_port(options.host, port)) {
        port = -1;
    }
    const std::string host = isIPv6(options.host) ? "[" + options.host + "]" : options.host;
    if (port <= 0) {
        return ServerError{"cannot listen on " + host + ":" + std::to_string(options.port) + ": " +
                           whyNotBound(options.host, options.port)};
    }
    origin_ = "https://" + host + ":" + std::to_string(port);

    listener_ = std::thread([this] {
        server_->listen_after_bind();
        if (!stopping_) {
            endedOnItsOwn_ = true;
            if (onUnexpectedEnd_) {
                onUnexpectedEnd_();
            }
        }
    });
    // A stop that came before the accept loop runs would be lost, and the ready line would lie.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_->is_running() && !endedOnItsOwn_ &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!server_->is_running()) {
        return ServerError{"the listener on " + origin_ + " did not start"};
    }
    return std::nullopt;
}

void SampleServer::stop() {
    if (stopping_.exchange(true)) {
        return;
    }
    if (server_) {
        server_->stop();
    }
    if (listener_.joinable()) {
        listener_.join();
    }
    removeTemporaryFolder();
}

void SampleServer::removeTemporaryFolder() {
    if (!temporaryFolder_) {
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(*temporaryFolder_, ignored);
    temporaryFolder_.reset();
}

}  // namespace sampleservice
