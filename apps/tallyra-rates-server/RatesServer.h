#pragma once

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "apps/tallyra-rates-server/RatesEndpoint.h"
#include "apps/tallyra-rates-server/ServerError.h"
#include "apps/tallyra-rates-server/ServerOptions.h"
#include "platform/foundation/Result.h"

namespace tallyra {

// The HTTPS listener of the sample rates service: binds a loopback address, serves the endpoint and
// logs one line per request (method, path, status) to standard error.
//
// Threads: start, stop and destroy it on one thread. It listens on a thread of its own and answers
// on cpp-httplib's workers. It owns the endpoint, the certificate and a temporary folder for the
// generated CA file, which it removes when it stops; a folder named with --cert-dir is the user's
// and keeps its files.
class RatesServer {
  public:
    // `onUnexpectedEnd` runs on the listening thread if listening ends without `stop()`.
    static platform::Result<std::unique_ptr<RatesServer>, ServerError> start(
        const ServerOptions& options, RatesEndpoint endpoint,
        std::function<void()> onUnexpectedEnd);

    // Only `start` can make the key.
    class Key {
        friend class RatesServer;
        Key() = default;
    };
    RatesServer(Key, RatesEndpoint endpoint, std::function<void()> onUnexpectedEnd);
    ~RatesServer();
    RatesServer(const RatesServer&) = delete;
    RatesServer& operator=(const RatesServer&) = delete;

    // "https://HOST:PORT", with an IPv6 address in brackets.
    const std::string& origin() const { return origin_; }
    // The absolute path of the PEM file that clients trust: SSL_CERT_FILE can name it.
    const std::filesystem::path& caFile() const { return caFile_; }
    bool endedOnItsOwn() const { return endedOnItsOwn_; }

    // Stops listening, waits for requests under way, and removes the temporary folder. Later calls
    // do nothing.
    void stop();

  private:
    std::optional<ServerError> prepareCertificate(const ServerOptions& options);
    std::optional<ServerError> listen(const ServerOptions& options);
    void removeTemporaryFolder();

    RatesEndpoint endpoint_;
    std::function<void()> onUnexpectedEnd_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::optional<std::filesystem::path> temporaryFolder_;
    std::filesystem::path caFile_;
    std::string origin_;
    std::thread listener_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> endedOnItsOwn_{false};
};

}  // namespace tallyra
