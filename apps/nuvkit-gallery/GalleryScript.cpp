/*
 * Parses a gallery script into steps, one per line, or stops at the first bad line with an error
 * naming its number. Each line is trimmed, and blank lines and lines starting with '#' are
 * skipped. The rest is split into a step word and its arguments, which are either
 * whitespace-separated numbers or, for tap-text, png and tree, the rest of the line kept whole.
 * Line numbers count every line read, so a step's number matches the file even past comments.
 */
#include "apps/nuvkit-gallery/GalleryScript.h"

#include <sstream>

#include "platform/foundation/Result.h"
#include "platform/foundation/Text.h"

namespace nuvkit::gallery {

namespace {

// Trims spaces, tabs and carriage returns at both ends, so CRLF lines parse like LF ones; a line
// of only these gives an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::variant<std::vector<ScriptStep>, ScriptError> parseScript(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::istringstream lines(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(lines, raw)) {
        ++lineNumber;
        const std::string line = trimmed(raw);
        // '#' starts a comment only as the first character after trimming; elsewhere it is part of
        // a field.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // "tap-text Open Settings" gives the word "tap-text" and the rest "Open Settings"; a bare
        // word gives an empty rest.
        const auto space = line.find_first_of(" \t");
        const std::string word = line.substr(0, space);
        const std::string rest =
            space == std::string::npos ? std::string() : trimmed(line.substr(space));
        auto fail = [&](const std::string& what) {
            return ScriptError{"script line " + std::to_string(lineNumber) + ": " + what};
        };
        std::vector<std::string> fields;
        {
            // Fields split on any run of whitespace, so "tap  10   20" gives two fields.
            std::istringstream split(rest);
            std::string field;
            while (split >> field) {
                fields.push_back(field);
            }
        }
        // The fields as `count` numbers, or the error that says what the step takes.
        auto numbers = [&](std::size_t count,
                           const char* form) -> platform::Result<std::vector<double>, ScriptError> {
            // Checks the count first, then each field: "tap 10" fails with "takes X Y", and "tap
            // 10 a" with "\"a\" is not a number".
            if (fields.size() != count) {
                return fail("\"" + word + "\" takes " + form);
            }
            std::vector<double> values;
            for (const auto& field : fields) {
                const auto value = platform::Text::decimalNumber(field);
                if (!value) {
                    return fail("\"" + field + "\" is not a number; \"" + word + "\" takes " +
                                form);
                }
                values.push_back(*value);
            }
            return values;
        };
        ScriptStep step;
        step.line = lineNumber;
        if (word == "tap" || word == "press" || word == "release") {
            const auto point = numbers(2, "X Y");
            if (!point) {
                // The first error ends the whole parse; no partial list of steps is returned.
                return point.error();
            }
            step.kind = word == "tap"     ? ScriptStep::Kind::tap
                        : word == "press" ? ScriptStep::Kind::press
                                          : ScriptStep::Kind::release;
            step.x1 = point.value()[0];
            step.y1 = point.value()[1];
        } else if (word == "drag") {
            const auto parsed = numbers(5, "X1 Y1 X2 Y2 SECONDS");
            if (!parsed) {
                return parsed.error();
            }
            const std::vector<double>& values = parsed.value();
            step.kind = ScriptStep::Kind::drag;
            step.x1 = values[0];
            step.y1 = values[1];
            step.x2 = values[2];
            step.y2 = values[3];
            step.seconds = values[4];
            // A zero-second drag is allowed and becomes a single move that advances no time.
            if (step.seconds < 0) {
                return fail("a drag cannot last a negative time");
            }
        } else if (word == "wait") {
            const auto parsed = numbers(1, "SECONDS");
            if (!parsed) {
                return parsed.error();
            }
            step.kind = ScriptStep::Kind::wait;
            step.seconds = parsed.value()[0];
            if (step.seconds < 0) {
                return fail("cannot wait a negative time");
            }
        } else if (word == "tap-text") {
            // The text keeps its inner spaces, so a label of several words can be matched.
            if (rest.empty()) {
                return fail("\"tap-text\" takes the text to tap, such as: tap-text Open Settings");
            }
            step.kind = ScriptStep::Kind::tapText;
            step.argument = rest;
        } else if (word == "activate") {
            if (!rest.empty()) {
                return fail("\"activate\" takes nothing");
            }
            step.kind = ScriptStep::Kind::activate;
        } else if (word == "png" || word == "tree") {
            if (rest.empty()) {
                return fail("\"" + word + "\" takes a file name");
            }
            // The file name is the whole rest of the line, so it may contain spaces.
            step.kind = word == "png" ? ScriptStep::Kind::png : ScriptStep::Kind::tree;
            step.argument = rest;
        } else {
            return fail("unknown step \"" + word +
                        "\"; type one of tap, tap-text, press, drag, release, wait, activate, png, "
                        "tree");
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace nuvkit::gallery
