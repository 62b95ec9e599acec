#include "apps/sample-service/ListenOptions.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <charconv>

namespace sampleservice {

namespace {

bool isLoopback(const std::string& host) {
    if (host == "localhost") {
        return true;
    }
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        return IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

std::optional<std::uint16_t> parsePort(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

// The listening options with an example value each, to show what to type.
constexpr std::pair<std::string_view, std::string_view> kListenExamples[] = {
    {"--port", "8443"}, {"--host", "127.0.0.1"}, {"--cert", "FILE"},
    {"--key", "FILE"},  {"--cert-dir", "DIR"},   {"--ready-file", "FILE"},
};

// The example value of `option`, or none when neither the listening options nor the program's own
// have it.
std::optional<std::string_view> exampleFor(std::string_view option,
                                           const ListenOptions::ProgramOptions& program) {
    using Examples = std::span<const std::pair<std::string_view, std::string_view>>;
    for (const Examples examples : {Examples(kListenExamples), Examples(program.examples)}) {
        for (const auto& [name, example] : examples) {
            if (name == option) {
                return example;
            }
        }
    }
    return std::nullopt;
}

// Takes the value of a listening option; false when `option` is not one.
platform::Result<bool, UsageError> takeListenOption(ListenOptions& options, std::string_view option,
                                                    const std::string& value) {
    if (option == "--port") {
        const auto port = parsePort(value);
        if (!port) {
            return UsageError{
                "--port takes a number from 0 to 65535, for example --port 8443 "
                "(--port 0 lets the system pick a free port)"};
        }
        options.port = *port;
    } else if (option == "--host") {
        if (!isLoopback(value)) {
            return UsageError{"--host " + value +
                              " is not a loopback address; this is a local sample service, "
                              "so type --host 127.0.0.1 (or ::1, or localhost)"};
        }
        options.host = value;
    } else if (option == "--cert") {
        options.certificateFile = value;
    } else if (option == "--key") {
        options.keyFile = value;
    } else if (option == "--cert-dir") {
        options.certificateFolder = value;
    } else if (option == "--ready-file") {
        options.readyFile = value;
    } else {
        return false;
    }
    return true;
}

}  // namespace

platform::Result<ListenOptions, UsageError> ListenOptions::parse(
    std::span<const std::string_view> arguments, const ProgramOptions& program) {
    ListenOptions options;
    if (std::ranges::any_of(arguments,
                            [](std::string_view a) { return a == "--help" || a == "-h"; })) {
        options.helpRequested = true;
        return options;
    }
    const std::string helpHint = "type \"" + program.program + " --help\" for the options";

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        const std::optional<std::string_view> example = exampleFor(option, program);
        if (!example) {
            if (option.starts_with("-")) {
                return UsageError{"unknown option " + std::string(option) + "; " + helpHint};
            }
            return UsageError{"unexpected argument \"" + std::string(option) +
                              "\": every value follows its option, as in --port 8443; " + helpHint};
        }
        if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
            return UsageError{std::string(option) + " needs a value, for example " +
                              std::string(option) + " " + std::string(*example)};
        }
        const std::string value(arguments[++i]);
        auto taken = takeListenOption(options, option, value);
        if (!taken) {
            return std::move(taken).error();
        }
        if (!taken.value()) {
            if (auto refused = program.take(option, value)) {
                return std::move(*refused);
            }
        }
    }

    if (options.certificateFile.has_value() != options.keyFile.has_value()) {
        return UsageError{
            "--cert and --key go together: type --cert FILE --key FILE with the "
            "certificate and its private key, or leave both out to generate one"};
    }
    if (options.certificateFile && options.certificateFolder) {
        return UsageError{
            "--cert-dir is where a generated certificate goes; leave it out when you "
            "give --cert and --key"};
    }
    return options;
}

std::string ListenOptions::optionsHelp() {
    return R"(  --port N           port to listen on; 0 (the default) lets the system pick a free one
  --host ADDRESS     loopback address to listen on: 127.0.0.1 (the default), another
                     127.x.y.z, ::1 or localhost
  --cert FILE        PEM certificate to serve with instead of a generated one; needs --key
  --key FILE         PEM private key of --cert
  --cert-dir DIR     write the generated certificate (ca.pem) and its key (key.pem) to DIR and
                     keep them, to be given later as --cert and --key (default: a temporary
                     folder, removed when the service stops)
  --ready-file FILE  write the origin to FILE once connections are accepted
  --help             show this help
)";
}

std::string ListenOptions::startupHelp(std::string_view originVariable) {
    return R"(On start it prints the origin ("listening on https://...") and the CA certificate to trust
("CA certificate: ..."): point )" +
           std::string(originVariable) + R"( at the origin and SSL_CERT_FILE at that
file. It logs one line per request to standard error. Stop it with Ctrl-C or SIGTERM.
)";
}

}  // namespace sampleservice
