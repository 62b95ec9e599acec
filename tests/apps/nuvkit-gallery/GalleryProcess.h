#pragma once

// The gallery's executable run as a child process, with what the tests need of its surroundings
// (the sanitizers' list of leaks that are not ours, any further variables), and what they read of
// its output: its effect lines and the texts, symbols and images of its trees.

#include <boost/json.hpp>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"

namespace testsupport {

inline std::unique_ptr<ChildProcess> runGallery(std::vector<std::string> arguments,
                                                std::vector<std::string> environment = {}) {
    environment.push_back(std::string("LSAN_OPTIONS=suppressions=") + TALLYRA_LSAN_SUPPRESSIONS +
                          ":print_suppressions=0");
    return std::make_unique<ChildProcess>(NUVKIT_GALLERY, std::move(arguments), environment);
}

// A folder of the test's own for scripts and outputs, gone with it, also when the test fails.
struct Scratch {
    Scratch() : folder(makeTemporaryFolder("gallery-test")) {}
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::filesystem::path folder;
};

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// A text, a symbol or an image (by its name) of a tree the gallery wrote, with the centre of its
// frame.
struct DrawnLabel {
    std::string label;
    double x = 0;
    double y = 0;
    bool hidden = false;
};

inline void collectLabels(const boost::json::object& node, std::vector<DrawnLabel>& found) {
    for (const char* key : {"text", "symbol", "image"}) {
        if (node.contains(key)) {
            const auto& frame = node.at("frame").as_array();
            found.push_back({std::string(node.at(key).as_string()),
                             frame[0].to_number<double>() + frame[2].to_number<double>() / 2,
                             frame[1].to_number<double>() + frame[3].to_number<double>() / 2,
                             node.contains("hidden")});
        }
    }
    for (const char* list : {"background", "children"}) {
        if (node.contains(list)) {
            for (const auto& child : node.at(list).as_array()) {
                collectLabels(child.as_object(), found);
            }
        }
    }
}

// Every text, symbol and image of the tree in `file`, in the order they are drawn.
inline std::vector<DrawnLabel> drawnLabels(const std::filesystem::path& file) {
    std::vector<DrawnLabel> found;
    collectLabels(boost::json::parse(fileContents(file)).as_object(), found);
    return found;
}

// The first label that reads `label` and is not hidden; none when there is none.
inline std::optional<DrawnLabel> visibleLabel(const std::vector<DrawnLabel>& labels,
                                              const std::string& label) {
    for (const DrawnLabel& found : labels) {
        if (found.label == label && !found.hidden) {
            return found;
        }
    }
    return std::nullopt;
}

}  // namespace testsupport
