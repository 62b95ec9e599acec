#pragma once

// A gallery script: one step a line. Parsing is pure; a bad line is an error that names the line.

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace nuvkit::gallery {

struct ScriptStep {
    enum class Kind { tap, tapText, press, drag, release, wait, activate, png, tree };

    Kind kind = Kind::tap;
    // The points of tap, press, release (one) and drag (two).
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    // The seconds of wait and drag.
    double seconds = 0;
    // The text of tap-text, the file of png and tree.
    std::string argument;
    int line = 0;
};

struct ScriptError {
    std::string message;
};

std::variant<std::vector<ScriptStep>, ScriptError> parseScript(const std::string& text);

}  // namespace nuvkit::gallery
