// nuvkit-ad-server: the sample ad service on loopback, serving house ads to the kit's ad SDK.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/nuvkit-ad-server/HouseAds.h"
#include "apps/sample-service/ListenOptions.h"
#include "apps/sample-service/ServiceProcess.h"
#include "platform/foundation/StandardDescriptors.h"

namespace {

std::string usage() {
    return R"(usage: nuvkit-ad-server [--port N] [--host ADDRESS] [--cert FILE --key FILE]
                        [--cert-dir DIR] [--ready-file FILE]

A local HTTPS service that serves house ads to the kit's ad SDK on the desktop, the same
ads for every ad unit:
  GET /v1/ads/app-open?adUnitID=ID   the app-open ad (JSON: id, headline, body, image)
  GET /v1/ads/banner?adUnitID=ID     the banner
  GET /v1/images/NAME.png            an ad's picture

)" + sampleservice::ListenOptions::optionsHelp() +
           "\n" + sampleservice::ListenOptions::startupHelp("NUVKIT_AD_ORIGIN");
}

}  // namespace

int main(int argc, char** argv) {
    using sampleservice::ServiceProcess;
    platform::claimStandardDescriptors();
    const ServiceProcess process("nuvkit-ad-server");

    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto parsed = sampleservice::ListenOptions::parse(
        arguments, {"nuvkit-ad-server", {}, [](std::string_view, std::string) {
                        return std::optional<sampleservice::UsageError>();
                    }});
    if (!parsed) {
        process.complain(parsed.error().message);
        return ServiceProcess::usageFailure;
    }
    const sampleservice::ListenOptions& options = parsed.value();
    if (options.helpRequested) {
        std::cout << usage() << std::flush;
        return 0;
    }

    auto made = nuvkit::adserver::HouseAds::make();
    if (!made) {
        process.complain(made.error().message);
        return ServiceProcess::startFailure;
    }
    const nuvkit::adserver::HouseAds ads = std::move(made).value();
    return process.serve(
        options, {"NuvKit sample ad service", "nuvkit-ad-server"},
        [&ads](const httplib::Request& request, httplib::Response& response) {
            ads.handle(request, response);
        },
        "serving an app-open ad and a banner for every ad unit");
}
