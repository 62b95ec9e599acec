#pragma once

// The addresses of the app store's web pages that the kit opens: an app's page and the maker's
// developer page. The store is "https://apps.tallyra.app" unless TALLYRA_STORE_ORIGIN names another
// origin (a closing slash is dropped), read at each call. Any thread.

#include <string>
#include <string_view>

namespace NuvKit {

class StoreLinks {
  public:
    StoreLinks() = delete;

    // The maker's number at the store.
    static constexpr std::string_view developerNumber = "1650000000";

    static std::string storeOrigin();
    // What an app's id follows to make its page: the store's origin and "/app/".
    static std::string appPagePrefix();
    // The store's origin, "/developer/id" and the developer number.
    static std::string developerPage();
};

}  // namespace NuvKit
