#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "apps/sample-service/ListenOptions.h"
#include "apps/sample-service/UsageError.h"
#include "platform/foundation/Result.h"

namespace tallyra {

using sampleservice::UsageError;

// The command line of the sample rates service: where it listens, and what it serves. A plain
// value, safe on any thread; `parse` is pure, `resolvedDataFile` reads TALLYRA_RESOURCES.
struct ServerOptions {
    sampleservice::ListenOptions listen;
    // The rates answer to serve; none means the sample file of the resources.
    std::optional<std::filesystem::path> dataFile;
    // The value that the form field "apiKey" must carry.
    std::string apiKey;

    // `arguments` without the program's name. "--help" anywhere asks for help alone.
    static platform::Result<ServerOptions, UsageError> parse(
        std::span<const std::string_view> arguments);

    static std::string usage();

    // `dataFile`, or sample-rates.json in $TALLYRA_RESOURCES, or in the build tree's resources.
    std::filesystem::path resolvedDataFile() const;
};

}  // namespace tallyra
