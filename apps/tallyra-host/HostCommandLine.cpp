/*
 * Turns the host's argument list into a HostCommandLine value or a UsageError message, printing
 * nothing. parse reads the first argument as a command or a help request, then walks the rest as
 * option and value pairs, checking each option against the command through the `allowed` lambda
 * and validating each value as it is stored. Checks that span several options run only after the
 * whole list is read. commandNames serves both ways: parse looks names up in it, and nameOf
 * searches it in reverse for helpText, which builds the usage text of one command or the general
 * one.
 */
#include "apps/tallyra-host/HostCommandLine.h"

#include <charconv>
#include <cmath>
#include <map>

#include "platform/foundation/SameFile.h"
#include "platform/foundation/Text.h"

namespace tallyra::host {

namespace {

using Command = HostCommandLine::Command;
using UsageError = HostCommandLine::UsageError;

// Maps each typed command name to its Command. Command::help has no entry here, so parse
// recognizes "help" separately. The transparent comparator std::less<> lets find take any
// string-like key.
const std::map<std::string, Command, std::less<>> commandNames = {
    {"timeline", Command::timeline},
    {"snapshot", Command::snapshot},
    {"placeholder", Command::placeholder},
    {"options", Command::options},
    {"run", Command::run}};

// Reverse lookup by a linear scan of the five entries; Command::help, absent from the map, falls
// through to "help".
std::string nameOf(Command command) {
    for (const auto& [name, value] : commandNames) {
        if (value == command) {
            return name;
        }
    }
    return "help";
}

// The three commands that produce a single entry and share the --family, --png, --json and --scale
// options.
bool isEntryCommand(Command command) {
    return command == Command::timeline || command == Command::snapshot ||
           command == Command::placeholder;
}

}  // namespace

std::variant<HostCommandLine, UsageError> HostCommandLine::parse(
    const std::vector<std::string>& args) {
    HostCommandLine line;
    // An empty argument list is an error, not the general help.
    if (args.empty()) {
        return UsageError{"missing command; type `tallyra-host --help` for the commands"};
    }
    const std::string& first = args.front();
    // The help form is `help`, `--help` or `-h`, optionally followed by a command name: `help run`
    // sets helpFor to run. Arguments after the second are ignored.
    if (first == "--help" || first == "-h" || first == "help") {
        line.command = Command::help;
        if (args.size() > 1) {
            const auto found = commandNames.find(args[1]);
            if (found == commandNames.end()) {
                return UsageError{"unknown command \"" + args[1] +
                                  "\"; type one of timeline, snapshot, placeholder, options, run"};
            }
            line.helpFor = found->second;
        }
        return line;
    }
    // Otherwise the first argument must name a command; no option may come before it.
    const auto found = commandNames.find(first);
    if (found == commandNames.end()) {
        return UsageError{"unknown command \"" + first +
                          "\"; type one of timeline, snapshot, placeholder, options, run"};
    }
    line.command = found->second;
    // Built from the name as typed: for `run` it reads "; type `tallyra-host run --help` for its
    // options".
    const std::string usageHint = "; type `tallyra-host " + first + " --help` for its options";

    // Decides which options a command accepts. The currency options go with the entry commands and
    // run, the output options with the entry commands only, --settle with every command that
    // reaches the loop, --search and --resolve with options, and --out with run. Any other string,
    // including a stray value, is refused.
    auto allowed = [&](const std::string& option) {
        const Command command = line.command;
        if (option == "--family" || option == "--base" || option == "--target") {
            return isEntryCommand(command) || command == Command::run;
        }
        if (option == "--png" || option == "--json" || option == "--scale") {
            return isEntryCommand(command);
        }
        if (option == "--settle") {
            return true;
        }
        if (option == "--search" || option == "--resolve") {
            return command == Command::options;
        }
        if (option == "--out") {
            return command == Command::run;
        }
        return false;
    };

    // Each pass consumes an option and its value, so i advances by two. Every option takes exactly
    // one value; there are no bare flags.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        // --help anywhere after the command turns the line into that command's help at once.
        // Options read so far are discarded, and later arguments are not checked even if invalid.
        if (option == "--help" || option == "-h") {
            line.helpFor = line.command;
            line.command = Command::help;
            return line;
        }
        if (!allowed(option)) {
            return UsageError{"unknown option \"" + option + "\" for " + first + usageHint};
        }
        // An option in last position has no value to take.
        if (i + 1 >= args.size()) {
            return UsageError{option + " needs a value" + usageHint};
        }
        const std::string& value = args[++i];
        // No value of ours starts so; an option there means the value was left out.
        if (value.starts_with("--")) {
            return UsageError{option + " needs a value, but the option " + value + " follows it" +
                              usageHint};
        }
        // Both the short name and the platform name are accepted. Repeats are collected and judged
        // after the loop, because run accepts two families.
        if (option == "--family") {
            if (value == "small" || value == "systemSmall") {
                line.families.push_back(platform::WidgetFamily::systemSmall);
            } else if (value == "medium" || value == "systemMedium") {
                line.families.push_back(platform::WidgetFamily::systemMedium);
            } else {
                return UsageError{"unknown family \"" + value + "\"; type small or medium"};
            }
        } else if (option == "--base") {
            // Repeating --base is an error, whereas repeating --png, --json, --scale, --settle,
            // --search or --out keeps the last value.
            if (line.base) {
                return UsageError{"--base given twice; a widget has one base currency"};
            }
            line.base = value;
        } else if (option == "--target") {
            // The count is checked before the push, so the fourth --target fails. Targets are
            // stored as typed, NONE included.
            if (line.targets.size() == 3) {
                return UsageError{
                    "more than three --target options; a widget has at most three "
                    "targets (type NONE for an empty slot)"};
            }
            line.targets.push_back(value);
        } else if (option == "--png") {
            line.pngPath = value;
        } else if (option == "--json") {
            line.jsonPath = value;
        } else if (option == "--scale") {
            // Accepts the range (0, 10]: "0" and "11" fail, while "0.5" and "10" pass.
            const auto scale = platform::Text::decimalNumber(value);
            if (!scale || *scale <= 0 || *scale > 10) {
                return UsageError{"--scale needs a number above 0 and at most 10, such as 3"};
            }
            line.scale = *scale;
        } else if (option == "--settle") {
            const auto seconds = platform::Text::decimalNumber(value);
            // Zero passes; only negative or non-numeric values fail.
            if (!seconds || *seconds < 0) {
                return UsageError{"--settle needs a number of seconds, such as 65"};
            }
            line.settle = std::chrono::duration<double>(*seconds);
        } else if (option == "--search") {
            line.search = value;
        } else if (option == "--resolve") {
            line.resolve.push_back(value);
        } else if (option == "--out") {
            line.outDirectory = value;
        }
    }
    // Entry commands write one entry, so a second --family fails here, while run keeps several.
    if (isEntryCommand(line.command) && line.families.size() > 1) {
        return UsageError{"one --family per entry; run the command once per family"};
    }
    // The two paths are compared through platform::sameFile rather than as strings, and only when
    // both options are given.
    if (line.pngPath && line.jsonPath && platform::sameFile(*line.pngPath, *line.jsonPath)) {
        return UsageError{"--png and --json name the same file " + *line.jsonPath +
                          "; give each its own, such as entry.png and entry.json"};
    }
    // --search and --resolve each select a different query in listOptions, so giving both is
    // refused.
    if (line.command == Command::options && line.search && !line.resolve.empty()) {
        return UsageError{"--search and --resolve do not go together" + usageHint};
    }
    return line;
}

// Always true for options, and true for the entry commands only with `--json -`. An absent
// jsonPath compares unequal to "-". main uses this to reserve standard output for the result.
bool HostCommandLine::printsResult() const {
    return command == Command::options || (isEntryCommand(command) && jsonPath == "-");
}

// The two shared fragments are spliced into the entry commands' text and run's text, so their
// wording stays the same in both.
std::string HostCommandLine::helpText(std::optional<Command> command) {
    const std::string currencyOptions =
        "  --base CODE             the base currency's identifier (default USD)\n"
        "  --target CODE           a target currency's identifier, up to three times, in slot\n"
        "                          order; NONE leaves a slot empty (default EUR GBP JPY)\n";
    const std::string settle =
        "  --settle SECONDS        the longest wait for refreshes in flight to land, before\n"
        "                          the currencies are resolved and again before exit\n"
        "                          (default 65; a request to the service gives up after 60)\n";
    // No command means the general help: the command list and the environment variables the host
    // reads.
    if (!command) {
        return "usage: tallyra-host COMMAND [OPTIONS]\n"
               "\n"
               "Stands in for the phone's widget host: creates the Tallyra widget, resolves its\n"
               "configuration and asks its provider for entries, which it renders to PNG and "
               "JSON.\n"
               "\n"
               "commands:\n"
               "  timeline      ask for a timeline (starts a refresh) and write its entry\n"
               "  snapshot      ask for a snapshot entry\n"
               "  placeholder   ask for the placeholder entry\n"
               "  options       list the currency options of the configuration\n"
               "  run           keep the widgets on screen: a new timeline at each reload date\n"
               "\n"
               "Type `tallyra-host COMMAND --help` for a command's options.\n"
               "The rates service is TALLYRA_SERVICE_ORIGIN (for example https://127.0.0.1:8443);\n"
               "SSL_CERT_FILE names the CA certificates to trust.\n";
    }
    // The entry commands share one text with the name substituted through nameOf. run spells out
    // its own --settle text because its wait before exit is capped at 5 seconds.
    switch (*command) {
        case Command::timeline:
        case Command::snapshot:
        case Command::placeholder:
            return "usage: tallyra-host " + nameOf(*command) +
                   " [--family small|medium] [--base CODE] [--target CODE]...\n"
                   "       [--png FILE] [--json FILE] [--scale N] [--settle SECONDS]\n\n"
                   "  --family small|medium   the widget's size (default small)\n" +
                   currencyOptions +
                   "  --png FILE              render the entry to a PNG file\n"
                   "  --json FILE             write the entry as JSON; - writes it to standard\n"
                   "                          output, and the console lines that would go there\n"
                   "                          (such as a failed refresh's) go to standard error\n"
                   "  --scale N               pixels per point of the PNG (default 3)\n" +
                   settle;
        case Command::options:
            return "usage: tallyra-host options [--search TEXT] [--resolve ID]... "
                   "[--settle SECONDS]\n\n"
                   "Prints one option per line to standard output: identifier, a tab, title;\n"
                   "console lines (such as a failed refresh's) go to standard error.\n"
                   "  (no option)             the suggested options\n"
                   "  --search TEXT           the options matching TEXT\n"
                   "  --resolve ID            the options stored identifiers resolve to\n" +
                   settle;
        case Command::run:
            return "usage: tallyra-host run [--family small|medium]... [--base CODE]\n"
                   "       [--target CODE]... [--out DIR] [--settle SECONDS]\n\n"
                   "Keeps widgets on screen until SIGINT or SIGTERM: renders each one's timeline\n"
                   "entry to DIR/widget-systemSmall.png and .json, DIR/widget-systemMedium.png\n"
                   "and .json, and asks again at each reload date. A second signal ends the\n"
                   "wait for refreshes in flight.\n\n"
                   "  --family small|medium   a widget of that size; give it twice for both\n"
                   "                          (default both)\n" +
                   currencyOptions +
                   "  --out DIR               the folder of the files (default out)\n"
                   "  --settle SECONDS        the longest wait for refreshes in flight to land,\n"
                   "                          before the currencies are resolved (default 65; a\n"
                   "                          request to the service gives up after 60) and\n"
                   "                          before exit (then at most 5)\n";
        case Command::help:
            break;
    }
    // Reached for Command::help, which gets the general text.
    return helpText(std::nullopt);
}

}  // namespace tallyra::host
