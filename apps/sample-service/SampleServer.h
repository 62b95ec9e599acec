#pragma once

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "apps/sample-service/ListenOptions.h"
#include "apps/sample-service/ServerError.h"
#include "platform/foundation/Result.h"

namespace sampleservice {

// The HTTPS listener of a sample service: binds a loopback address, hands every request to the
// service's handler and logs one line per request (method, path, status) to standard error.
//
// Threads: start, stop and destroy it on one thread. It listens on a thread of its own and answers
// on cpp-httplib's workers, so the handler may run on several threads at once. It owns the handler,
// the certificate and a temporary folder for the generated CA file, which it removes when it
// stops; a folder named with --cert-dir is the user's and keeps its files.
class SampleServer {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // What names the service: the subject of its generated certificate ("Tallyra sample rates
    // service") and the stem of its temporary folder's name ("tallyra-rates-server").
    struct Identity {
        std::string certificateName;
        std::string folderStem;
    };

    // `onUnexpectedEnd` runs on the listening thread if listening ends without `stop()`.
    static platform::Result<std::unique_ptr<SampleServer>, ServerError> start(
        const ListenOptions& options, Identity identity, Handler handler,
        std::function<void()> onUnexpectedEnd);

    // Only `start` can make the key.
    class Key {
        friend class SampleServer;
        Key() = default;
    };
    SampleServer(Key, Identity identity, Handler handler, std::function<void()> onUnexpectedEnd);
    ~SampleServer();
    SampleServer(const SampleServer&) = delete;
    SampleServer& operator=(const SampleServer&) = delete;

    // "https://HOST:PORT", with an IPv6 address in brackets.
    const std::string& origin() const { return origin_; }
    // The absolute path of the PEM file that clients trust: SSL_CERT_FILE can name it.
    const std::filesystem::path& caFile() const { return caFile_; }
    bool endedOnItsOwn() const { return endedOnItsOwn_; }

    // Stops listening, waits for requests under way, and removes the temporary folder. Later calls
    // do nothing.
    void stop();

  private:
    std::optional<ServerError> prepareCertificate(const ListenOptions& options);
    std::optional<ServerError> listen(const ListenOptions& options);
    void removeTemporaryFolder();

    const Identity identity_;
    const Handler handler_;
    std::function<void()> onUnexpectedEnd_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::optional<std::filesystem::path> temporaryFolder_;
    std::filesystem::path caFile_;
    std::string origin_;
    std::thread listener_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> endedOnItsOwn_{false};
};

}  // namespace sampleservice
