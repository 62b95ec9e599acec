#pragma once

// Reading what a gallery run wrote: its effect lines, and the texts, symbols and images of a
// laid-out tree with the centres of their frames; and a folder of the test's own for its scripts
// and files.

#include <boost/json.hpp>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"

namespace testsupport {

struct Found {
    std::string label;
    double x;
    double y;
    bool hidden;
};

// Every text, symbol and image of a tree, with the centre of its frame.
inline void collect(const boost::json::object& node, std::vector<Found>& found) {
    const char* key = nullptr;
    for (const char* labelled : {"text", "symbol", "image"}) {
        if (key == nullptr && node.contains(labelled)) {
            key = labelled;
        }
    }
    if (key != nullptr) {
        const auto& frame = node.at("frame").as_array();
        found.push_back({std::string(node.at(key).as_string()),
                         frame[0].to_number<double>() + frame[2].to_number<double>() / 2,
                         frame[1].to_number<double>() + frame[3].to_number<double>() / 2,
                         node.contains("hidden")});
    }
    for (const char* list : {"background", "children"}) {
        if (node.contains(list)) {
            for (const auto& child : node.at(list).as_array()) {
                collect(child.as_object(), found);
            }
        }
    }
}

inline std::vector<Found> treeOf(const std::filesystem::path& file) {
    std::vector<Found> found;
    collect(boost::json::parse(fileContents(file)).as_object(), found);
    return found;
}

// A folder of the test's own, gone with it, also when the test fails.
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

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        out.push_back(line);
    }
    return out;
}

}  // namespace testsupport
