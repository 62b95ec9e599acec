/*
 * Turns argument strings into a GalleryCommandLine or a UsageError whose message says what to type
 * instead. The first argument picks the command; `render` and `window` then need a known screen
 * name followed by options, each taking one value that is checked as it comes. A `--help` or `-h`
 * read where a command, screen or option is expected turns the whole line into help. Parsing ends
 * by refusing a PNG and a tree that name the same file, and `helpText` lists the commands,
 * options, effects and screens.
 */
#include "apps/nuvkit-gallery/GalleryCommandLine.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/foundation/SameFile.h"
#include "platform/foundation/Text.h"

namespace nuvkit::gallery {

namespace {

using UsageError = GalleryCommandLine::UsageError;

// The options of `render` and `window`, each with an example value to show what to type.
constexpr std::pair<std::string_view, std::string_view> kOptionExamples[] = {
    {"--size", "390x844"},     {"--scale", "3"},     {"--png", "FILE"},
    {"--tree", "FILE"},        {"--script", "FILE"}, {"--app-id", "6450000001"},
    {"--app-name", "Tallyra"},
};

// The example value of `option`; none when it is not an option.
std::optional<std::string_view> exampleFor(std::string_view option) {
    // A linear search over the seven options; the table doubles as the list of known options, so
    // an option missing from it is unknown.
    for (const auto& [name, example] : kOptionExamples) {
        if (name == option) {
            return example;
        }
    }
    return std::nullopt;
}

// Joins with ", ": {"a", "b", "c"} gives "a, b, c", and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

}  // namespace

std::variant<GalleryCommandLine, UsageError> GalleryCommandLine::parse(
    const std::vector<std::string>& args, const std::vector<std::string>& screens) {
    // Starts from the defaults in GalleryCommandLine.h; each option overwrites its own field.
    GalleryCommandLine line;
    if (args.empty()) {
        return UsageError{"missing command; type `nuvkit-gallery --help` for the commands"};
    }
    const std::string& first = args.front();
    // Any of the three help forms as the first argument wins, whatever follows it.
    if (first == "--help" || first == "-h" || first == "help") {
        line.command = Command::help;
        return line;
    }
    if (first == "list") {
        // `list` takes nothing more; even `list --help` is refused.
        if (args.size() > 1) {
            return UsageError{"`list` takes no options; type `nuvkit-gallery list`"};
        }
        line.command = Command::list;
        return line;
    }
    if (first != "render" && first != "window") {
        return UsageError{"unknown command \"" + first + "\"; type one of list, render, window"};
    }
    line.command = first == "render" ? Command::render : Command::window;
    // A second argument that looks like an option is not a screen: `render --help` is help, while
    // `render --png out.png` is a missing screen.
    if (args.size() < 2 || args[1].starts_with("--")) {
        if (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h")) {
            line.command = Command::help;
            return line;
        }
        return UsageError{"`" + first + "` needs a screen; type `nuvkit-gallery " + first +
                          " SCREEN`, where SCREEN is one of " + joined(screens)};
    }
    line.screen = args[1];
    // Screen names must match the caller's list exactly.
    if (std::find(screens.begin(), screens.end(), line.screen) == screens.end()) {
        return UsageError{"unknown screen \"" + line.screen + "\"; type one of " + joined(screens)};
    }
    // Options start at index 2 and each consumes its value, so `i` moves by two per option; a
    // repeated option keeps its last value.
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            line.command = Command::help;
            return line;
        }
        const auto example = exampleFor(option);
        if (!example) {
            return UsageError{"unknown option \"" + option + "\"; type `nuvkit-gallery --help`"};
        }
        // A value may not start with "--" except for --app-name, so `--png --tree` is refused
        // while `--app-name --x` names the app "--x".
        if (i + 1 >= args.size() || (args[i + 1].starts_with("--") && option != "--app-name")) {
            return UsageError{option + " needs a value; for example " + option + " " +
                              std::string(*example)};
        }
        // Moves `i` onto the value, so the loop's own increment then skips past it.
        const std::string& value = args[++i];
        if (option == "--size") {
            // Splits at the first 'x': "390x844" gives 390 and 844, while "390" has no 'x' and
            // fails the check below.
            const auto x = value.find('x');
            const auto width =
                x == std::string::npos
                    ? std::nullopt
                    : platform::Text::decimalNumber(std::string_view(value).substr(0, x));
            const auto height =
                x == std::string::npos
                    ? std::nullopt
                    : platform::Text::decimalNumber(std::string_view(value).substr(x + 1));
            // Both sides must be numbers from 1 to 4096: "1x4096" passes, "0x844" and "390x5000"
            // do not.
            if (!width || !height || *width < 1 || *height < 1 || *width > 4096 || *height > 4096) {
                return UsageError{
                    "--size takes WIDTHxHEIGHT in points from 1 to 4096, such as "
                    "390x844; \"" +
                    value + "\" is not one"};
            }
            line.size = {*width, *height};
        } else if (option == "--scale") {
            const auto scale = platform::Text::decimalNumber(value);
            // The scale must be above 0 and at most 8: 0.5 and 8 pass, 0 and 9 do not.
            if (!scale || *scale <= 0 || *scale > 8) {
                return UsageError{"--scale takes a number above 0 and at most 8, such as 3; \"" +
                                  value + "\" is not one"};
            }
            line.scale = *scale;
            // Lets `window` tell an explicit 3 from the default 3.
            line.scaleGiven = true;
        } else if (option == "--png") {
            line.pngPath = value;
        } else if (option == "--tree") {
            line.treePath = value;
        } else if (option == "--script") {
            line.scriptPath = value;
        } else if (option == "--app-id") {
            line.appId = value;
        } else {
            // Only --app-name reaches this branch, since every other known option has its own
            // branch above.
            line.appName = value;
        }
    }
    // Checked after all options so that the order of --png and --tree does not matter.
    if (line.pngPath && line.treePath && platform::sameFile(*line.pngPath, *line.treePath)) {
        return UsageError{"--png and --tree name the same file \"" + *line.pngPath +
                          "\"; give each its own"};
    }
    return line;
}

// The screen names are appended from the caller's list, so the help follows the screen table.
std::string GalleryCommandLine::helpText(const std::vector<std::string>& screens) {
    std::string text =
        "nuvkit-gallery: the kit's screens as a host app shows them\n"
        "\n"
        "  nuvkit-gallery list\n"
        "      prints the screens, one name a line\n"
        "  nuvkit-gallery render SCREEN [--size WxH] [--scale N] [--png FILE] [--tree FILE]\n"
        "                 [--script FILE] [--app-id ID] [--app-name NAME]\n"
        "      lays SCREEN out without a window, runs the script against a frame clock that only\n"
        "      the script moves, then writes the PNG and the laid-out tree as JSON\n"
        "  nuvkit-gallery window SCREEN [same options]\n"
        "      shows SCREEN in a window (DISPLAY) until it is closed; the mouse is a finger, the\n"
        "      wheel scrolls, Escape closes; the script runs first, --png and --tree are written\n"
        "      at the close\n"
        "\n"
        "Options:\n"
        "  --size WxH      the screen in points (default 390x844; safe areas 47 top, 34 bottom)\n"
        "  --scale N       pixels per point (default 3; 1 for a window)\n"
        "  --png FILE      the last frame as PNG\n"
        "  --tree FILE     the last frame's laid-out tree as JSON: kind, frame [x, y, width,\n"
        "                  height] in points, text, symbol, hidden, children\n"
        "  --script FILE   one step a line:\n"
        "                    tap X Y | tap-text TEXT | press X Y | drag X1 Y1 X2 Y2 SECONDS |\n"
        "                    release X Y | wait SECONDS | activate | png FILE | tree FILE\n"
        "                  (# starts a comment line)\n"
        "  --app-id ID     the app's store id handed to the kit (default 6450000001)\n"
        "  --app-name NAME the app's name handed to the kit (default Tallyra)\n"
        "\n"
        "Each effect on the platform is one line on standard output, a word then its details:\n"
        "  open-url ADDRESS, sound ID, key NAME, present sheet|cover|ad, dismiss sheet|cover|ad,\n"
        "  mail RECIPIENT SUBJECT, mail-body BODY, mail-result RESULT, copy TEXT,\n"
        "  permission location|local-network true|false (each status the kit publishes)\n"
        "The kit's own console lines (\"Ad is ready\", \"Error when receiving ads: ...\", a\n"
        "failed more-apps request's error) go there too.\n"
        "Usage errors exit with status 2.\n"
        "\n"
        "Environment:\n"
        "  TALLYRA_SERVICE_ORIGIN  the maker's web service, which the settings screen asks for\n"
        "                          the maker's other apps (default https://api.tallyra.app)\n"
        "  TALLYRA_STORE_ORIGIN    the app store whose pages the kit opens\n"
        "                          (default https://apps.tallyra.app)\n"
        "  NUVKIT_AD_ORIGIN        the ad service (nuvkit-ad-server is a sample one)\n"
        "  SSL_CERT_FILE           the CA certificates to trust for these services\n"
        "\n"
        "Screens: ";
    text += joined(screens) + "\n";
    return text;
}

}  // namespace nuvkit::gallery
