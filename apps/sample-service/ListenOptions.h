#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/sample-service/UsageError.h"
#include "platform/foundation/Result.h"

namespace sampleservice {

// Where and how a sample service listens, and the part of its command line that says so: --port,
// --host, --cert with --key, --cert-dir and --ready-file. A plain value, safe on any thread;
// `parse` is pure.
struct ListenOptions {
    // A loopback address or "localhost": a sample service is a local stand-in and never faces a
    // network.
    std::string host = "127.0.0.1";
    // 0 lets the system pick a free port.
    std::uint16_t port = 0;
    // Given together, they replace the generated certificate.
    std::optional<std::filesystem::path> certificateFile;
    std::optional<std::filesystem::path> keyFile;
    // Where a generated certificate and its key are written and kept; none means a temporary
    // folder that goes when the service stops.
    std::optional<std::filesystem::path> certificateFolder;
    // Receives the origin once connections are accepted.
    std::optional<std::filesystem::path> readyFile;
    bool helpRequested = false;

    // The options of the program itself, each of which takes a value.
    struct ProgramOptions {
        // The program's name, for the advice to ask it for help.
        std::string program;
        // Each option's name with an example value ("--data", "FILE").
        std::vector<std::pair<std::string_view, std::string_view>> examples;
        // Takes the value of one of them; an error that says what to type when it will not do.
        std::function<std::optional<UsageError>(std::string_view option, std::string value)> take;
    };

    // `arguments` without the program's name. "--help" (or "-h") anywhere asks for help alone.
    // Every value follows its option; an unknown option, a stray argument or a missing value is an
    // error that says what to type instead.
    static platform::Result<ListenOptions, UsageError> parse(
        std::span<const std::string_view> arguments, const ProgramOptions& program);

    // The lines of a program's help that describe these options, for `usage` texts.
    static std::string optionsHelp();
    // The closing paragraph of a program's help: what it prints on start, what its clients point
    // `originVariable` and SSL_CERT_FILE at, its log and how to stop it.
    static std::string startupHelp(std::string_view originVariable);
};

}  // namespace sampleservice
