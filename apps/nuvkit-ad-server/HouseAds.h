#pragma once

#include <httplib.h>

#include <map>
#include <string>
#include <string_view>

#include "apps/sample-service/ServerError.h"
#include "platform/foundation/Result.h"

namespace nuvkit::adserver {

// The house ads of the sample ad service, one per format, for every ad unit: an app-open ad and a
// banner, each an answer that describes it and a picture drawn at start with the view library.
//
//   GET /v1/ads/app-open?adUnitID=ID   200 {"id", "headline", "body", "image"} (JSON)
//   GET /v1/ads/banner?adUnitID=ID     the same for the banner
//   GET /v1/images/NAME.png            the picture, image/png
//
// A missing or empty adUnitID is 400, another method 405, another path 404; every refusal carries
// a small JSON body {"error": "..."}.
//
// Threads: made on one thread; then `handle` may run on many threads at once, for it only reads.
class HouseAds {
  public:
    static constexpr std::string_view adsPath = "/v1/ads/";
    static constexpr std::string_view imagesPath = "/v1/images/";

    // Draws the pictures; an error when the drawing fails.
    static platform::Result<HouseAds, sampleservice::ServerError> make();

    void handle(const httplib::Request& request, httplib::Response& response) const;

  private:
    HouseAds() = default;

    // By format ("app-open", "banner"): the answer's JSON text.
    std::map<std::string, std::string, std::less<>> answers_;
    // By file name ("banner.png"): the PNG bytes.
    std::map<std::string, std::string, std::less<>> pictures_;
};

}  // namespace nuvkit::adserver
