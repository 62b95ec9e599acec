#pragma once

#include <httplib.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "apps/sample-service/ServerError.h"
#include "apps/tallyra-rates-server/MoreAppsEndpoint.h"
#include "platform/foundation/Result.h"

namespace tallyra {

using sampleservice::ServerError;

// Answers the rates request from a rates answer held in memory: the exact bytes of the data file,
// to a POST on the rates path whose form field "apiKey" carries the key. The kit's more-apps
// request and the icons it names go to the `MoreAppsEndpoint` it holds, with the same key.
//
// Threads: built on one thread; then `handle` may run on many threads at once, for it only reads.
class RatesEndpoint {
  public:
    static constexpr std::string_view ratesPath = "/api/coinapi/v4/index.php/ratesv2";

    // Reads `file` once and refuses it unless it decodes as a rates answer, so that the service
    // never hands out what the widget would reject.
    static platform::Result<RatesEndpoint, ServerError> load(const std::filesystem::path& file,
                                                             std::string apiKey);

    std::size_t currencyCount() const { return currencyCount_; }

    // 200 with the answer; 401 when the key is missing or wrong; 400 when the body is not a
    // URL-encoded form; 405 for another method on the rates path; the more-apps paths as
    // `MoreAppsEndpoint` answers them; 404 for every other path. Every refusal carries a small JSON
    // body {"error": "..."}.
    void handle(const httplib::Request& request, httplib::Response& response) const;

  private:
    RatesEndpoint(std::string answer, std::size_t currencyCount, std::string apiKey);

    std::string answer_;
    std::size_t currencyCount_;
    std::string apiKey_;
    MoreAppsEndpoint moreApps_;
};

}  // namespace tallyra
