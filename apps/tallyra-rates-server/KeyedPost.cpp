#include "apps/tallyra-rates-server/KeyedPost.h"

#include <openssl/crypto.h>

#include <boost/url/encoding_opts.hpp>
#include <boost/url/params_view.hpp>
#include <boost/url/parse_query.hpp>

#include "apps/sample-service/Refusal.h"

namespace tallyra {

namespace {

enum class KeyCheck { accepted, missingOrWrong, notAForm };

KeyCheck checkKey(std::string_view body, std::string_view apiKey) {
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
    const bool matches = keys == 1 && given.size() == apiKey.size() &&
                         CRYPTO_memcmp(given.data(), apiKey.data(), given.size()) == 0;
    return matches ? KeyCheck::accepted : KeyCheck::missingOrWrong;
}

}  // namespace

void answerKeyedPost(const httplib::Request& request, httplib::Response& response,
                     std::string_view apiKey, const std::string& answer,
                     std::string_view requestName) {
    if (request.method != "POST") {
        response.set_header("Allow", "POST");
        sampleservice::refuse(response, 405, std::string(requestName) + " is a POST");
        return;
    }
    switch (checkKey(request.body, apiKey)) {
        case KeyCheck::notAForm:
            sampleservice::refuse(response, 400, "the body is not a URL-encoded form");
            return;
        case KeyCheck::missingOrWrong:
            sampleservice::refuse(response, 401, "the form field apiKey is missing or wrong");
            return;
        case KeyCheck::accepted:
            response.status = 200;
            // With the charset named, the server library leaves the body as it is: compressing a
            // few kilobytes for a client on the same machine costs more than it saves.
            response.set_content(answer, "application/json; charset=utf-8");
            return;
    }
}

}  // namespace tallyra
