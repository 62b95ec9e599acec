// The keypad and the pager through the gallery's executable: keys pressed by a script print their
// sounds and names in order; swipes walk the pager to its last page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/apps/nuvkit-gallery/GalleryProcess.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using testsupport::fileContents;

struct Scratch {
    Scratch() : folder(testsupport::makeTemporaryFolder("gallery-test")) {}
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

// The centre of every text and symbol that is not hidden, by what it reads.
void centres(const boost::json::object& node,
             std::map<std::string, std::pair<double, double>>& found) {
    if (node.contains("hidden")) {
        return;
    }
    for (const char* key : {"text", "symbol"}) {
        if (node.contains(key)) {
            const auto& frame = node.at("frame").as_array();
            found.emplace(
                std::string(node.at(key).as_string()),
                std::make_pair(frame[0].to_number<double>() + frame[2].to_number<double>() / 2,
                               frame[1].to_number<double>() + frame[3].to_number<double>() / 2));
        }
    }
    for (const char* list : {"background", "children"}) {
        if (node.contains(list)) {
            for (const auto& child : node.at(list).as_array()) {
                centres(child.as_object(), found);
            }
        }
    }
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        out.push_back(line);
    }
    return out;
}

TEST(GalleryKeypad, pressedKeysPrintTheirClickThenTheirNameInOrder) {
    const Scratch scratch;
    const auto layout = testsupport::runGallery(
        {"render", "keypad", "--tree", (scratch.folder / "keys.json").string()});
    ASSERT_EQ(layout->waitForExit(), 0) << layout->standardError();
    std::map<std::string, std::pair<double, double>> keys;
    centres(boost::json::parse(fileContents(scratch.folder / "keys.json")).as_object(), keys);
    ASSERT_TRUE(keys.contains("7"));
    ASSERT_TRUE(keys.contains("delete.left"));
    ASSERT_TRUE(keys.contains("keyboard.chevron.compact.down")) << "the hide key replaced AC";
    EXPECT_FALSE(keys.contains("AC"));
    {
        std::ofstream script(scratch.folder / "steps.txt");
        const auto [sevenX, sevenY] = keys.at("7");
        const auto [deleteX, deleteY] = keys.at("delete.left");
        // A press that wanders outside its key still reports it, and clicks once.
        script << "press " << sevenX << " " << sevenY << "\n"
               << "drag " << sevenX << " " << sevenY << " " << sevenX + 120 << " " << sevenY - 90
               << " 0.2\n"
               << "release " << sevenX + 120 << " " << sevenY - 90 << "\n"
               << "tap " << deleteX << " " << deleteY << "\n";
    }
    const auto pressed = testsupport::runGallery(
        {"render", "keypad", "--script", (scratch.folder / "steps.txt").string()});
    ASSERT_EQ(pressed->waitForExit(), 0) << pressed->standardError();
    EXPECT_EQ(lines(pressed->standardOutput()),
              (std::vector<std::string>{"sound 1123", "key 7", "sound 1155", "key delete"}));
}

TEST(GalleryOnboarding, swipesWalkThePagerToItsLastPageAndItsButtonFinishes) {
    const Scratch scratch;
    {
        std::ofstream script(scratch.folder / "steps.txt");
        for (int page = 1; page <= 3; ++page) {
            script << "press 330 400\n"
                   << "drag 330 400 60 400 0.2\n"
                   << "release 60 400\n"
                   << "wait 0.5\n"
                   << "png "
                   << (scratch.folder / ("page-" + std::to_string(page) + ".png")).string() << "\n";
        }
        script << "tap-text Get Started\n";
    }
    const auto gallery =
        testsupport::runGallery({"render", "onboarding", "--scale", "1", "--script",
                                 (scratch.folder / "steps.txt").string(), "--tree",
                                 (scratch.folder / "last.json").string()});
    ASSERT_EQ(gallery->waitForExit(), 0) << gallery->standardError();
    EXPECT_EQ(lines(gallery->standardOutput()), (std::vector<std::string>{"finished onboarding"}));

    // The last page is the gallery's own view, in place; the three pictures differ.
    std::map<std::string, std::pair<double, double>> shown;
    centres(boost::json::parse(fileContents(scratch.folder / "last.json")).as_object(), shown);
    ASSERT_TRUE(shown.contains("Your widget, your way"));
    EXPECT_GT(shown.at("Your widget, your way").first, 0);
    EXPECT_LT(shown.at("Your widget, your way").first, 390);
    EXPECT_TRUE(shown.contains("Get Started"));
    const std::string first = fileContents(scratch.folder / "page-1.png");
    const std::string second = fileContents(scratch.folder / "page-2.png");
    const std::string third = fileContents(scratch.folder / "page-3.png");
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
}

}  // namespace
