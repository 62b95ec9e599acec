#include "apps/tallyra-rates-server/ApiKeyCheck.h"

#include <openssl/crypto.h>

#include <boost/url/encoding_opts.hpp>
#include <boost/url/params_view.hpp>
#include <boost/url/parse_query.hpp>
#include <string>

namespace tallyra {

ApiKeyCheck checkApiKey(std::string_view body, std::string_view apiKey) {
    if (!boost::urls::parse_query(body)) {
        return ApiKeyCheck::notAForm;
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
    return matches ? ApiKeyCheck::accepted : ApiKeyCheck::missingOrWrong;
}

}  // namespace tallyra
