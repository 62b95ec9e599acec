#include "apps/tallyra-rates-server/ServerOptions.h"

#include <utility>

#include "platform/foundation/ResourcesRoot.h"
#include "widget/rates/APIClient.h"

namespace tallyra {

platform::Result<ServerOptions, UsageError> ServerOptions::parse(
    std::span<const std::string_view> arguments) {
    ServerOptions options;
    options.apiKey = std::string(APIClient::apiKey());
    const sampleservice::ListenOptions::ProgramOptions own{
        "tallyra-rates-server",
        {{"--data", "FILE"}, {"--api-key", "KEY"}},
        [&options](std::string_view option, std::string value) -> std::optional<UsageError> {
            if (option == "--data") {
                options.dataFile = std::move(value);
            } else {
                options.apiKey = std::move(value);
            }
            return std::nullopt;
        }};
    auto listen = sampleservice::ListenOptions::parse(arguments, own);
    if (!listen) {
        return std::move(listen).error();
    }
    options.listen = std::move(listen).value();
    return options;
}

std::string ServerOptions::usage() {
    return R"(usage: tallyra-rates-server [--port N] [--host ADDRESS] [--data FILE]
                            [--cert FILE --key FILE] [--cert-dir DIR]
                            [--api-key KEY] [--ready-file FILE]

A local HTTPS service that answers the rates request from a sample data file:
POST /api/coinapi/v4/index.php/ratesv2 with the form field apiKey. It also answers the
kit's more-apps request with a few sample apps (POST /api/v1/more-app.php, same key) and
serves their icons (GET /icons/ID.png).

  --data FILE        rates answer to serve (default: sample-rates.json in $TALLYRA_RESOURCES,
                     or in the build tree's resources)
  --api-key KEY      the value that the form field apiKey must carry (default: the app's key)
)" + sampleservice::ListenOptions::optionsHelp() +
           "\n" + sampleservice::ListenOptions::startupHelp("TALLYRA_SERVICE_ORIGIN");
}

std::filesystem::path ServerOptions::resolvedDataFile() const {
    if (dataFile) {
        return *dataFile;
    }
    return platform::resourcesRoot() / "sample-rates.json";
}

}  // namespace tallyra
