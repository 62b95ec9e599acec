#include "platform/foundation/URL.h"

#include <boost/url/parse.hpp>

namespace platform {

std::optional<URL> URL::fromString(std::string_view text) {
    if (text.empty() || !boost::urls::parse_uri_reference(text)) {
        return std::nullopt;
    }
    return URL(std::string(text));
}

bool URL::hasScheme() const {
    const auto parsed = boost::urls::parse_uri_reference(text_);
    return parsed && parsed->has_scheme();
}

std::optional<std::string> URL::host() const {
    const auto parsed = boost::urls::parse_uri_reference(text_);
    if (!parsed || !parsed->has_authority()) {
        return std::nullopt;
    }
    return std::string(parsed->encoded_host());
}

}  // namespace platform
