#include "platform/foundation/FileReplacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, inside the test process's configuration folder.
fs::path testFolder() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "replacement" / test->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileReplacement, writesANewFileWithTheUsualPermissionsAndNothingElse) {
    const fs::path folder = testFolder();
    const mode_t previous = ::umask(022);
    const auto error = replaceFile(folder / "entry.json", "{\"kind\":1}\n");
    ::umask(previous);

    ASSERT_FALSE(error) << error->message();
    EXPECT_EQ(contents(folder / "entry.json"), "{\"kind\":1}\n");
    struct stat info {};
    ASSERT_EQ(::stat((folder / "entry.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"entry.json"});
}

TEST(FileReplacement, replacesLongerContentsWhole) {
    const fs::path folder = testFolder();
    ASSERT_FALSE(replaceFile(folder / "entry.json", std::string(70000, 'a')));
    ASSERT_FALSE(replaceFile(folder / "entry.json", "b"));
    EXPECT_EQ(contents(folder / "entry.json"), "b");
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"entry.json"});
}

TEST(FileReplacement, aFailureSaysWhyAndLeavesNothingBehind) {
    const fs::path folder = testFolder();
    const auto missing = replaceFile(folder / "missing" / "entry.json", "{}");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->value(), ENOENT);
    EXPECT_EQ(missing->message(), "No such file or directory");

    // A folder in the file's place is not replaced; the bytes written aside go again.
    fs::create_directories(folder / "taken" / "inside");
    const auto taken = replaceFile(folder / "taken", "{}");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->value(), EISDIR);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"taken"});
    EXPECT_EQ(namesIn(folder / "taken"), std::set<std::string>{"inside"});
}

}  // namespace
}  // namespace platform
