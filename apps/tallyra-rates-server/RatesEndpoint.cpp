#include "apps/tallyra-rates-server/RatesEndpoint.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "apps/sample-service/Refusal.h"
#include "apps/tallyra-rates-server/KeyedPost.h"
#include "widget/rates/CurrencyModelResponse.h"

namespace tallyra {

RatesEndpoint::RatesEndpoint(std::string answer, std::size_t currencyCount, std::string apiKey)
    : answer_(std::move(answer)),
      currencyCount_(currencyCount),
      apiKey_(apiKey),
      moreApps_(std::move(apiKey)) {}

platform::Result<RatesEndpoint, ServerError> RatesEndpoint::load(const std::filesystem::path& file,
                                                                 std::string apiKey) {
    std::error_code status;
    if (std::filesystem::is_directory(file, status)) {
        return ServerError{file.string() +
                           " is a folder; give the rates file to serve with --data FILE"};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return ServerError{"cannot read the rates file " + file.string() + ": " +
                           std::strerror(errno) + "; give another with --data FILE"};
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        return ServerError{"reading the rates file " + file.string() +
                           " failed: " + std::strerror(errno)};
    }
    std::string answer = std::move(bytes).str();
    auto decoded = platform::decodeJsonBytes<CurrencyModelResponse>(answer);
    if (!decoded) {
        return ServerError{file.string() +
                           " is not a rates answer: " + decoded.error().description()};
    }
    return RatesEndpoint(std::move(answer), decoded.value().data.size(), std::move(apiKey));
}

void RatesEndpoint::handle(const httplib::Request& request, httplib::Response& response) const {
    if (MoreAppsEndpoint::serves(request.path)) {
        moreApps_.handle(request, response);
        return;
    }
    if (request.path != ratesPath) {
        sampleservice::refuse(response, 404, "not found");
        return;
    }
    answerKeyedPost(request, response, apiKey_, answer_, "the rates request");
}

}  // namespace tallyra
