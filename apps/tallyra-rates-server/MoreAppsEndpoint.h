#pragma once

#include <httplib.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

// Answers the kit's more-apps request with a few sample apps of the maker, and serves their icons
// (PNG, drawn at start), so that a settings screen shows a full list against the sample service:
//   POST /api/v1/more-app.php with the key: {"status": "success", "imgBase": ORIGIN/icons/,
//   "apps": [{"id", "name"}, ...]}, ORIGIN being "https://" and the host the request was sent to
//   (its Host field), so that the icons are where the client reached the service;
//   GET /icons/ID.png: the icon of that sample app.
//
// Threads: built on one thread; then `handle` may run on many threads at once, for it only reads.
class MoreAppsEndpoint {
  public:
    static constexpr std::string_view moreAppsPath = "/api/v1/more-app.php";
    static constexpr std::string_view iconsPath = "/icons/";

    struct SampleApp {
        std::string id;
        std::string name;
    };
    // In the order of the answer. The first is the app that the gallery stands for by default.
    static const std::vector<SampleApp>& sampleApps();

    explicit MoreAppsEndpoint(std::string apiKey);

    // Whether `path` is one of this endpoint's.
    static bool serves(std::string_view path);

    // 200 with the answer or an icon; 401 when the key is missing or wrong; 400 when the body is
    // not a URL-encoded form or names no host; 405 for another method; 404 for an icon there is
    // none of.
    void handle(const httplib::Request& request, httplib::Response& response) const;

  private:
    std::string apiKey_;
    std::map<std::string, std::string, std::less<>> icons_;
};

}  // namespace tallyra
