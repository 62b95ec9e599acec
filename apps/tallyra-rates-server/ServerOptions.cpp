#include "apps/tallyra-rates-server/ServerOptions.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "widget/rates/APIClient.h"

namespace tallyra {

namespace {

constexpr std::string_view helpHint = "type \"tallyra-rates-server --help\" for the options";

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

// An example value for each option, to show what to type.
std::string_view exampleFor(std::string_view option) {
    if (option == "--port") {
        return "8443";
    }
    if (option == "--host") {
        return "127.0.0.1";
    }
    if (option == "--api-key") {
        return "KEY";
    }
    if (option == "--cert-dir") {
        return "DIR";
    }
    return "FILE";
}

}  // namespace

platform::Result<ServerOptions, UsageError> ServerOptions::parse(
    std::span<const std::string_view> arguments) {
    ServerOptions options;
    options.apiKey = std::string(APIClient::apiKey());
    if (std::ranges::any_of(arguments,
                            [](std::string_view a) { return a == "--help" || a == "-h"; })) {
        options.helpRequested = true;
        return options;
    }

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        const bool takesValue = option == "--port" || option == "--host" || option == "--data" ||
                                option == "--cert" || option == "--key" || option == "--cert-dir" ||
                                option == "--api-key" || option == "--ready-file";
        if (!takesValue) {
            if (option.starts_with("-")) {
                return UsageError{"unknown option " + std::string(option) + "; " +
                                  std::string(helpHint)};
            }
            return UsageError{"unexpected argument \"" + std::string(option) +
                              "\": every value follows its option, as in --data FILE; " +
                              std::string(helpHint)};
        }
        if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
            return UsageError{std::string(option) + " needs a value, for example " +
                              std::string(option) + " " + std::string(exampleFor(option))};
        }
        const std::string value(arguments[++i]);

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
        } else if (option == "--data") {
            options.dataFile = value;
        } else if (option == "--cert") {
            options.certificateFile = value;
        } else if (option == "--key") {
            options.keyFile = value;
        } else if (option == "--cert-dir") {
            options.certificateFolder = value;
        } else if (option == "--api-key") {
            options.apiKey = value;
        } else {
            options.readyFile = value;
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

std::string ServerOptions::usage() {
    return R"(usage: tallyra-rates-server [--port N] [--host ADDRESS] [--data FILE]
                            [--cert FILE --key FILE] [--cert-dir DIR]
                            [--api-key KEY] [--ready-file FILE]

A local HTTPS service that answers the rates request from a sample data file:
POST /api/coinapi/v4/index.php/ratesv2 with the form field apiKey. It also answers the
kit's more-apps request with a few sample apps (POST /api/v1/more-app.php, same key) and
serves their icons (GET /icons/ID.png).

  --port N           port to listen on; 0 (the default) lets the system pick a free one
  --host ADDRESS     loopback address to listen on: 127.0.0.1 (the default), another
                     127.x.y.z, ::1 or localhost
  --data FILE        rates answer to serve (default: sample-rates.json in $TALLYRA_RESOURCES,
                     or in the build tree's resources)
  --cert FILE        PEM certificate to serve with instead of a generated one; needs --key
  --key FILE         PEM private key of --cert
  --cert-dir DIR     write the generated certificate (ca.pem) and its key (key.pem) to DIR and
                     keep them, to be given later as --cert and --key (default: a temporary
                     folder, removed when the service stops)
  --api-key KEY      the value that the form field apiKey must carry (default: the app's key)
  --ready-file FILE  write the origin to FILE once connections are accepted
  --help             show this help

On start it prints the origin ("listening on https://...") and the CA certificate to trust
("CA certificate: ..."): point SSL_CERT_FILE at that file and TALLYRA_SERVICE_ORIGIN at the
origin. It logs one line per request to standard error. Stop it with Ctrl-C or SIGTERM.
)";
}

std::filesystem::path ServerOptions::resolvedDataFile() const {
    if (dataFile) {
        return *dataFile;
    }
    const char* resources = std::getenv("TALLYRA_RESOURCES");
    const std::filesystem::path root = resources != nullptr && *resources != '\0'
                                           ? std::filesystem::path(resources)
                                           : std::filesystem::path(TALLYRA_DEFAULT_RESOURCES_DIR);
    return root / "sample-rates.json";
}

}  // namespace tallyra
