// tallyra-rates-server: the sample rates service on loopback. See ServerOptions::usage().
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/sample-service/ServiceProcess.h"
#include "apps/tallyra-rates-server/RatesEndpoint.h"
#include "apps/tallyra-rates-server/ServerOptions.h"
#include "platform/foundation/StandardDescriptors.h"

int main(int argc, char** argv) {
    using sampleservice::ServiceProcess;
    platform::claimStandardDescriptors();
    const ServiceProcess process("tallyra-rates-server");

    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto parsed = tallyra::ServerOptions::parse(arguments);
    if (!parsed) {
        process.complain(parsed.error().message);
        return ServiceProcess::usageFailure;
    }
    const tallyra::ServerOptions& options = parsed.value();
    if (options.listen.helpRequested) {
        std::cout << tallyra::ServerOptions::usage() << std::flush;
        return 0;
    }

    const auto dataFile = options.resolvedDataFile();
    auto loaded = tallyra::RatesEndpoint::load(dataFile, options.apiKey);
    if (!loaded) {
        process.complain(loaded.error().message);
        return ServiceProcess::startFailure;
    }
    const tallyra::RatesEndpoint endpoint = std::move(loaded).value();
    return process.serve(
        options.listen, {"Tallyra sample rates service", "tallyra-rates-server"},
        [endpoint](const httplib::Request& request, httplib::Response& response) {
            endpoint.handle(request, response);
        },
        "serving " + std::to_string(endpoint.currencyCount()) + " currencies from " +
            dataFile.string());
}
