#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/WidgetFamily.h"

namespace tallyra::host {

// The host's command line, parsed into a plain value. Parsing is pure: it prints nothing.
struct HostCommandLine {
    enum class Command { timeline, snapshot, placeholder, options, run, help };

    Command command = Command::help;
    // The command whose help was asked for, with `help`; none for the general help.
    std::optional<Command> helpFor;

    std::vector<platform::WidgetFamily> families;  // empty: the command's default
    std::optional<std::string> base;
    std::vector<std::string> targets;  // at most three
    std::optional<std::string> pngPath;
    std::optional<std::string> jsonPath;
    double scale = 3;
    std::chrono::duration<double> settle = std::chrono::seconds(65);
    std::optional<std::string> search;
    std::vector<std::string> resolve;
    std::string outDirectory = "out";

    // A usage error: what was wrong and what to type instead.
    struct UsageError {
        std::string message;
    };

    static std::variant<HostCommandLine, UsageError> parse(const std::vector<std::string>& args);

    // Whether the command's result goes to standard output: the entry with `--json -`, the options.
    bool printsResult() const;

    // The help text of a command, or the general one.
    static std::string helpText(std::optional<Command> command);
};

}  // namespace tallyra::host
