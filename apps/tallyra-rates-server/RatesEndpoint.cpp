#include "apps/tallyra-rates-server/RatesEndpoint.h"

#include <openssl/crypto.h>

#include <boost/json.hpp>
#include <boost/url/encoding_opts.hpp>
#include <boost/url/params_view.hpp>
#include <boost/url/parse_query.hpp>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "widget/rates/CurrencyModelResponse.h"

namespace tallyra {

namespace {

void refuse(httplib::Response& response, int status, std::string_view reason) {
    response.status = status;
    response.set_content(boost::json::serialize(boost::json::object{{"error", reason}}),
                         "application/json; charset=utf-8");
}

}  // namespace

RatesEndpoint::RatesEndpoint(std::string answer, std::size_t currencyCount, std::string apiKey)
    : answer_(std::move(answer)), currencyCount_(currencyCount), apiKey_(std::move(apiKey)) {}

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
    if (request.path != ratesPath) {
        refuse(response, 404, "not found");
        return;
    }
    if (request.method != "POST") {
        response.set_header("Allow", "POST");
        refuse(response, 405, "the rates request is a POST");
        return;
    }
    switch (checkKey(request.body)) {
        case KeyCheck::notAForm:
            refuse(response, 400, "the body is not a URL-encoded form");
            return;
        case KeyCheck::missingOrWrong:
            refuse(response, 401, "the form field apiKey is missing or wrong");
            return;
        case KeyCheck::accepted:
            response.status = 200;
            // With the charset named, the server library leaves the body as it is: compressing a
            // few kilobytes for a client on the same machine costs more than it saves.
            response.set_content(answer_, "application/json; charset=utf-8");
            return;
    }
}

RatesEndpoint::KeyCheck RatesEndpoint::checkKey(std::string_view body) const {
    if (!boost::urls::parse_query(body)) {
        return KeyCheck::notAForm;
    }
    // A form writes a blank as "+". The body parsed above, so this view cannot throw.
    boost::urls::encoding_opts decoding;
    decoding.space_as_plus = true;
    const boost::urls::params_view fields(body, decoding);

    // Two keys in one form are ambiguous; neither is taken.
    std::size_t keys = 0;
    std::string given;
    for (const auto& field : fields) {
        if (field.key == "apiKey") {
            ++keys;
            given = field.value;
        }
    }
    // The key is a secret: compare without telling, by the time taken, where it differs.
    const bool matches = keys == 1 && given.size() == apiKey_.size() &&
                         CRYPTO_memcmp(given.data(), apiKey_.data(), given.size()) == 0;
    return matches ? KeyCheck::accepted : KeyCheck::missingOrWrong;
}

}  // namespace tallyra
