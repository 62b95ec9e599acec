#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/URL.h"

namespace platform {

// An address taken apart so that a part can be replaced, then put together again. A plain value;
// any thread.
class URLComponents {
  public:
    // One name and value of a query: "action=write-review".
    struct QueryItem {
        std::string name;
        std::optional<std::string> value;

        friend bool operator==(const QueryItem&, const QueryItem&) = default;
    };

    // The parts of `url`, taken as they are (not resolved against any base address).
    explicit URLComponents(const URL& url);

    // The query's items in order; none when the address has no query.
    std::optional<std::vector<QueryItem>> queryItems() const;
    // Replaces the whole query with `items`, each name and value escaped where it holds what would
    // change the query's meaning ("&", "#", a blank; "=" in a name); none removes the query.
    void setQueryItems(const std::optional<std::vector<QueryItem>>& items);

    // The address the parts make.
    std::optional<URL> url() const;

  private:
    std::string text_;
};

}  // namespace platform
