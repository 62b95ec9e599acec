#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/AdBackend.h"

namespace platform::system {

// Ads on the desktop, from an ad service over HTTPS (or HTTP on loopback), through the HTTP client.
// The service's origin is the environment variable NUVKIT_AD_ORIGIN (for example
// "https://127.0.0.1:8444"), read at each load; without one every load fails with an
// `invalidRequest` error that says to set it. Each load is two requests:
//
//   GET <origin>/v1/ads/app-open?adUnitID=<id>   (or /v1/ads/banner)
//     200 {"id": "...", "headline": "...", "body": "...", "image": "/v1/images/NAME.png"}
//     204 no ad for the ad unit (noFill); any other status is a serverError
//   GET <origin><image>                           the ad's picture, a PNG file
//
// "id", "headline" and "image" are required texts, "body" an optional one; the picture is a path
// on the same service. Errors: the service cannot be reached (networkError), an answer that is not
// an ad or a picture that is not a PNG (receivedInvalidResponse).
//
// Threads: as `AdBackend`. The transfers run on the HTTP client's thread; everything else, the
// picture's decoding included, on the main queue.
class DesktopAdBackend final : public AdBackend {
  public:
    static constexpr std::string_view originVariable = "NUVKIT_AD_ORIGIN";

    // The origin comes from NUVKIT_AD_ORIGIN at each load.
    DesktopAdBackend();
    // Always this origin.
    explicit DesktopAdBackend(std::string origin);

    void load(Format format, const std::string& adUnitID, const AdRequest& request,
              LoadCompletion completion) override;

    // "/v1/ads/app-open" or "/v1/ads/banner".
    static std::string_view adPath(Format format);

  private:
    const std::optional<std::string> origin_;
};

}  // namespace platform::system
