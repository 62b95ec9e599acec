#include "platform/foundation/URLComponents.h"

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>

namespace platform {

URLComponents::URLComponents(const URL& url) : text_(url.absoluteString()) {}

std::optional<std::vector<URLComponents::QueryItem>> URLComponents::queryItems() const {
    const auto parsed = boost::urls::parse_uri_reference(text_);
    if (!parsed || !parsed->has_query()) {
        return std::nullopt;
    }
    std::vector<QueryItem> items;
    if (parsed->encoded_query().empty()) {
        return items;
    }
    for (const auto& param : parsed->params()) {
        items.push_back(
            {param.key, param.has_value ? std::optional<std::string>(param.value) : std::nullopt});
    }
    return items;
}

void URLComponents::setQueryItems(const std::optional<std::vector<QueryItem>>& items) {
    // `text_` came from a URL, so it parses.
    boost::urls::url url(*boost::urls::parse_uri_reference(text_));
    url.remove_query();
    if (items && items->empty()) {
        url.set_encoded_query("");
    } else if (items) {
        auto params = url.params();
        for (const QueryItem& item : *items) {
            params.append(item.value ? boost::urls::param_view(item.name, *item.value)
                                     : boost::urls::param_view(item.name, boost::urls::no_value));
        }
    }
    text_ = std::string(url.buffer());
}

std::optional<URL> URLComponents::url() const {
    return URL::fromString(text_);
}

}  // namespace platform
