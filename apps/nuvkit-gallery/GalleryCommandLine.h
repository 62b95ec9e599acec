#pragma once

// The gallery's command line, parsed into a plain value. Parsing is pure: it prints nothing.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/Size.h"

namespace nuvkit::gallery {

struct GalleryCommandLine {
    enum class Command { list, render, window, help };

    Command command = Command::help;
    std::string screen;
    platform::ui::Size size{390, 844};
    // 3 unless given; a window shows a point as a pixel unless a scale is given.
    double scale = 3;
    bool scaleGiven = false;
    std::optional<std::string> pngPath;
    std::optional<std::string> treePath;
    std::optional<std::string> scriptPath;
    std::string appId = "6450000001";
    std::string appName = "Tallyra";

    struct UsageError {
        std::string message;
    };

    // `screens` are the names a screen may have.
    static std::variant<GalleryCommandLine, UsageError> parse(
        const std::vector<std::string>& args, const std::vector<std::string>& screens);
    static std::string helpText(const std::vector<std::string>& screens);
};

}  // namespace nuvkit::gallery
