// Two paths of a command line that name one file, however they are spelled.
#include "platform/foundation/SameFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace platform {
namespace {

TEST(SameFile, pathsAreOneFileWhenTheyNormaliseToOneAbsolutePath) {
    struct Case {
        std::string first;
        std::string second;
        bool same;
    };
    const std::string here = std::filesystem::current_path().string();
    const Case cases[] = {
        {"a.png", "a.png", true},         {"a.png", "./a.png", true},
        {"out/../a.png", "a.png", true},  {"out//a.png", "out/./a.png", true},
        {here + "/a.png", "a.png", true}, {"a.png", "b.png", false},
        {"out/a.png", "a.png", false},    {"a.png", "A.png", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameFile(c.first, c.second), c.same) << c.first << " and " << c.second;
        EXPECT_EQ(sameFile(c.second, c.first), c.same) << c.second << " and " << c.first;
    }
}

}  // namespace
}  // namespace platform
