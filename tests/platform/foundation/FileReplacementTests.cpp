#include "platform/foundation/FileReplacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TemporaryFolder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testsupport::fileContents;
using testsupport::namesIn;

// A folder of its own for each test, inside the test process's configuration folder.
fs::path testFolder() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "replacement" / test->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

struct WriteCase {
    const char* name;
    ReplaceOptions options;
    // The new file's permissions under the umask 022.
    mode_t mode;
};

class FileReplacementWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(FileReplacementWrite, writesANewFileWithItsPermissionsAndNothingElse) {
    const fs::path folder = testFolder();
    const mode_t previous = ::umask(022);
    const auto error = replaceFile(folder / "entry.json", "{\"kind\":1}\n", GetParam().options);
    ::umask(previous);

    ASSERT_FALSE(error) << error->message();
    EXPECT_EQ(fileContents(folder / "entry.json"), "{\"kind\":1}\n");
    struct stat info {};
    ASSERT_EQ(::stat((folder / "entry.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, GetParam().mode);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"entry.json"});
}

INSTANTIATE_TEST_SUITE_P(
    Options, FileReplacementWrite,
    testing::Values(WriteCase{"theUsual", {}, 0644},
                    WriteCase{"flushed", {.durability = Durability::flushed}, 0644},
                    WriteCase{
                        "private", {.durability = Durability::flushed, .permissions = 0600}, 0600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileReplacement, replacesLongerContentsWhole) {
    const fs::path folder = testFolder();
    ASSERT_FALSE(replaceFile(folder / "entry.json", std::string(70000, 'a')));
    ASSERT_FALSE(replaceFile(folder / "entry.json", "b"));
    EXPECT_EQ(fileContents(folder / "entry.json"), "b");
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

// A writer killed in the middle of its write leaves its temporary file, and it is known as one, so
// that whoever writes the file under a lock can remove it.
TEST(FileReplacement, theTemporaryFileOfAKilledWriterIsKnownAsOne) {
    const fs::path folder = testFolder();
    // A file may not grow past ten bytes: the write that goes further kills the writer.
    EXPECT_EQ(testsupport::runWithFileSizeLimit(
                  10, [&] { (void)replaceFile(folder / "entry.json", std::string(100, 'a')); }),
              SIGXFSZ);

    const auto left = namesIn(folder);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(isTemporaryFileOf(folder / "entry.json", *left.begin())) << *left.begin();
    EXPECT_FALSE(isTemporaryFileOf(folder / "other.json", *left.begin())) << *left.begin();
}

struct NameCase {
    const char* name;
    std::string_view fileName;
    bool temporary;
};

class FileReplacementTemporaryName : public testing::TestWithParam<NameCase> {};

TEST_P(FileReplacementTemporaryName, isKnownByItsWholePattern) {
    EXPECT_EQ(isTemporaryFileOf(fs::path("/settings/entry.json"), GetParam().fileName),
              GetParam().temporary);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileReplacementTemporaryName,
    testing::Values(NameCase{"processAndCount", ".entry.json.tmp-4242-7", true},
                    NameCase{"theFileItself", "entry.json", false},
                    NameCase{"notHidden", "entry.json.tmp-4242-7", false},
                    NameCase{"anotherFiles", ".other.json.tmp-4242-7", false},
                    NameCase{"aLongerName", ".entry.json.tmp-4242-7.keep", false},
                    NameCase{"noCount", ".entry.json.tmp-4242-", false},
                    NameCase{"noProcess", ".entry.json.tmp--7", false},
                    NameCase{"oneNumberOnly", ".entry.json.tmp-4242", false},
                    NameCase{"lettersInTheNumber", ".entry.json.tmp-42a2-7", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
