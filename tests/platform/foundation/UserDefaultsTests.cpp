/*
 * Tests a per-domain key-value store kept as one binary property list file with a lock file beside
 * it. It checks that every property-list kind persists across instances, that writes replace the
 * file rather than rewrite it, and that leftover temporary files and corrupt files are handled.
 * Each test works in its own folder under XDG_CONFIG_HOME, given by testFolder. Most results are
 * checked by reloading a fresh instance through expectSaved. Separate instances, threads and a
 * forked process share one folder to show that their writes are merged, not lost. Failures are
 * forced through the filesystem: a file size limit, a file where the folder belongs, a folder
 * where the lock belongs.
 */
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TemporaryFolder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Data = PropertyList::Data;
using Array = PropertyList::Array;
using Dictionary = PropertyList::Dictionary;
using testsupport::fileContents;
using testsupport::namesIn;

constexpr const char* domain = "test.domain";

// A folder of its own for each test, inside the test process's configuration folder.
fs::path testFolder() {
    // The name joins suite and test name. Parameterised tests carry '/' in both, so
    // "Cases/UserDefaultsCorruptFile" and "isMovedAsideAndTheStoreStartsEmpty/textReadFirst"
    // become "Cases_UserDefaultsCorruptFile.isMovedAsideAndTheStoreStartsEmpty_textReadFirst", one
    // path component.
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    // Removing whatever an earlier run left gives each test an empty start. The folder itself is
    // not created here, so the store under test has to create it on its first write.
    const fs::path folder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "cases" / name;
    fs::remove_all(folder);
    return folder;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // Missing parent folders are created first, so a test can plant files before the store has
    // touched the folder.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Returns each entry whose name begins with prefix, in directory order. It is used to find a
// moved-aside file whose suffix is not known in advance.
std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Keys and what each must read as; none for a key that must be absent.
using Expectations = std::vector<std::pair<std::string, std::optional<PropertyList>>>;

// An expectation of none checks that object returns no value, so one list covers both present and
// absent keys.
void expectValues(UserDefaults& defaults, const Expectations& expected) {
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(defaults.object(key), value) << key;
    }
}

// What a fresh instance reads from the store in `folder`, as another launch would.
void expectSaved(const fs::path& folder, const Expectations& expected) {
    UserDefaults reloaded(domain, folder);
    expectValues(reloaded, expected);
}

TEST(UserDefaults, valuesOfEveryKindSurviveAReload) {
    const auto folder = testFolder();
    const std::vector<std::pair<std::string, PropertyList>> values = {
        {"data", Data{0, 1, 2, 255}},
        {"emptyData", Data{}},
        {"text", "Größe"},
        {"integer", std::int64_t{-42}},
        {"real", 2.5},
        {"boolean", true},
        {"array", Array{Data{1}, "two", 3}},
        {"dictionary", Dictionary{{"inner", Array{}}}},
    };
    {
        // The inner scope destroys this instance before the reload, so the values must already be
        // on disk and not only held in memory.
        UserDefaults defaults(domain, folder);
        for (const auto& [key, value] : values) {
            defaults.set(key, value);
        }
    }
    UserDefaults reloaded(domain, folder);
    for (const auto& [key, value] : values) {
        EXPECT_EQ(reloaded.object(key), value) << key;
    }
    EXPECT_EQ(reloaded.data("data"), (Data{0, 1, 2, 255}));
    EXPECT_EQ(reloaded.array("array"), (Array{Data{1}, "two", 3}));
}

// A typed read gives none both for a missing key and for a key of another kind: array on Data,
// data on Array.
TEST(UserDefaults, typedReadsGiveNoneForAbsentKeysAndOtherKinds) {
    UserDefaults defaults(domain, testFolder());
    defaults.set("blob", Data{1});
    defaults.set("list", Array{Data{1}});
    EXPECT_FALSE(defaults.object("absent").has_value());
    EXPECT_FALSE(defaults.array("absent").has_value());
    EXPECT_FALSE(defaults.data("absent").has_value());
    EXPECT_FALSE(defaults.array("blob").has_value());
    EXPECT_FALSE(defaults.data("list").has_value());
}

TEST(UserDefaults, setReplacesAndRemoveObjectDeletesOnDisk) {
    const auto folder = testFolder();
    UserDefaults defaults(domain, folder);
    defaults.set("kept", 1);
    defaults.set("replaced", Array{Data{1}});
    defaults.set("replaced", "now a text");
    defaults.set("removed", true);
    defaults.removeObject("removed");
    // Removing a key that was never set must not fail or disturb the other keys.
    defaults.removeObject("neverThere");

    expectSaved(folder, {{"kept", 1}, {"replaced", "now a text"}, {"removed", std::nullopt}});
}

TEST(UserDefaults, theFileIsOneBinaryPropertyListInAPrivateFolder) {
    // "deeper" does not exist yet, so the store must create it with the mode checked below.
    const auto folder = testFolder() / "deeper";
    UserDefaults defaults(domain, folder);
    defaults.set("key", "value");

    // The file name is the domain plus ".plist". The lock file beside it adds ".lock".
    EXPECT_EQ(defaults.path(), folder / "test.domain.plist");
    const std::string bytes = fileContents(defaults.path());
    EXPECT_EQ(PropertyList::fromBinary(Data(bytes.begin(), bytes.end())),
              PropertyList(Dictionary{{"key", "value"}}));
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // Masking with 0777 keeps only the permission bits: the folder must be owner-only at 0700 and
    // the file 0600.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(defaults.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // No temporary file is left behind.
    EXPECT_EQ(namesIn(folder),
              (std::set<std::string>{"test.domain.plist", "test.domain.plist.lock"}));
}

// A reader that opened the file before a write, or a crash in the middle of one, must find a whole
// dictionary: the old or the new one, never a file cut short. A second name for the store, made
// before the write, keeps showing what the file was.
TEST(UserDefaults, aWriteReplacesTheFileAndNeverRewritesItInPlace) {
    const auto folder = testFolder();
    UserDefaults defaults(domain, folder);
    defaults.set("key", "first");
    const fs::path before = folder / "before-the-write";
    // The hard link holds on to the inode of the file as it stood after the first write.
    fs::create_hard_link(defaults.path(), before);

    defaults.set("key", "second");
    defaults.set("other", 2);

    const std::string old = fileContents(before);
    EXPECT_EQ(PropertyList::fromBinary(Data(old.begin(), old.end())),
              PropertyList(Dictionary{{"key", "first"}}));
    struct stat oldInfo {};
    struct stat newInfo {};
    ASSERT_EQ(::stat(before.c_str(), &oldInfo), 0);
    ASSERT_EQ(::stat(defaults.path().c_str(), &newInfo), 0);
    // A rewrite in place would keep one inode and show the new contents through the link. A
    // replaced file gets a new inode, and the old one keeps the link as its only name, hence a
    // link count of one.
    EXPECT_NE(oldInfo.st_ino, newInfo.st_ino);
    EXPECT_EQ(oldInfo.st_nlink, 1u);
    expectSaved(folder, {{"key", "second"}, {"other", 2}});
}

TEST(UserDefaults, theNextWriteRemovesTheTemporaryFileOfAKilledWrite) {
    const auto folder = testFolder();
    // What a writer killed between making its temporary file and renaming it leaves (as this
    // version names it, and as the versions before did), beside the temporary files of another
    // domain and files that only look like one.
    writeFile(folder / ".test.domain.plist.tmp-4242-7", "half a property li");
    writeFile(folder / "test.domain.plist.tmp-Ab3xYz", "half a property li");
    writeFile(folder / ".test.domain.plist.tmp-4242-7.keep", "mine");
    writeFile(folder / "test.domain.plist.tmp-Ab3xYz.keep", "mine");
    writeFile(folder / ".other.domain.plist.tmp-4242-7", "another domain's");
    writeFile(folder / "other.domain.plist.tmp-Ab3xYz", "another domain's");

    UserDefaults defaults(domain, folder);
    // The cleanup happens on a write, not when the instance is made.
    defaults.set("key", "value");

    EXPECT_FALSE(fs::exists(folder / ".test.domain.plist.tmp-4242-7"));
    EXPECT_FALSE(fs::exists(folder / "test.domain.plist.tmp-Ab3xYz"));
    EXPECT_TRUE(fs::exists(folder / ".test.domain.plist.tmp-4242-7.keep"));
    EXPECT_TRUE(fs::exists(folder / "test.domain.plist.tmp-Ab3xYz.keep"));
    EXPECT_TRUE(fs::exists(folder / ".other.domain.plist.tmp-4242-7"));
    EXPECT_TRUE(fs::exists(folder / "other.domain.plist.tmp-Ab3xYz"));
    expectSaved(folder, {{"key", "value"}});
}

// The same for a writer that really was killed mid-write, whatever its temporary file is named.
TEST(UserDefaults, theNextWriteRemovesWhatAWriterKilledMidWriteLeft) {
    const auto folder = testFolder();
    UserDefaults defaults(domain, folder);
    defaults.set("key", "value");
    // After one write, the folder holds exactly the store file and its lock.
    const std::set<std::string> store{"test.domain.plist", "test.domain.plist.lock"};
    ASSERT_EQ(namesIn(folder), store);

    // No file may grow past 100 bytes: the write of the long text kills the writer.
    const auto writeALongText = [&] {
        UserDefaults other(domain, folder);
        other.set("long", std::string(1000, 'x'));
    };
    // SIGXFSZ coming back means the writer was stopped by the size limit and did not finish on its
    // own.
    EXPECT_EQ(testsupport::runWithFileSizeLimit(100, writeALongText), SIGXFSZ);
    // One extra name is the stopped writer's temporary file, which the next write must then
    // remove.
    ASSERT_EQ(namesIn(folder).size(), store.size() + 1) << "the killed writer left no file";

    defaults.set("other", 2);
    EXPECT_EQ(namesIn(folder), store);
    // The stopped write never reached the store file, so "long" is absent while the keys written
    // before and after survive.
    expectSaved(folder, {{"key", "value"}, {"other", 2}, {"long", std::nullopt}});
}

TEST(UserDefaults, standardIsTheApplicationDomainInTheConfigurationFolder) {
    const fs::path expected =
        fs::path(std::getenv("XDG_CONFIG_HOME")) / "tallyra" / "app.tallyra.widget.plist";
    EXPECT_EQ(UserDefaults::standard().path(), expected);
    // standard returns one shared instance, so two calls give the same address.
    EXPECT_EQ(&UserDefaults::standard(), &UserDefaults::standard());
}

TEST(UserDefaults, twoInstancesWritingDifferentKeysLoseNothing) {
    const auto folder = testFolder();
    UserDefaults first(domain, folder);
    UserDefaults second(domain, folder);
    // Both have looked at the file before either writes.
    EXPECT_FALSE(first.object("a").has_value());
    EXPECT_FALSE(second.object("b").has_value());

    first.set("a", 1);
    second.set("b", 2);
    first.set("c", 3);

    // Each instance sees the other's key after writing, so a write works from the current file
    // rather than from what the instance read earlier.
    EXPECT_EQ(second.object("a"), PropertyList(1));
    EXPECT_EQ(first.object("b"), PropertyList(2));
    expectSaved(folder, {{"a", 1}, {"b", 2}, {"c", 3}});
}

TEST(UserDefaults, aKeyWrittenByAnotherProcessIsSeen) {
    const auto folder = testFolder();
    UserDefaults defaults(domain, folder);
    defaults.set("mine", "parent");
    EXPECT_FALSE(defaults.object("theirs").has_value());

    // The child uses its own instance in a separate process and reports through its exit status
    // whether it saw the parent's key. _exit skips the test framework's exit handling in the
    // child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDefaults other(domain, folder);
        other.set("theirs", "child");
        ::_exit(other.object("mine") == PropertyList("parent") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // A non-zero status means the child did not see "mine".
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // The parent sees the child's key on a later read of the same instance, without making a new
    // one.
    EXPECT_EQ(defaults.object("theirs"), PropertyList("child"));
    defaults.set("later", 1);
    expectSaved(folder, {{"mine", "parent"}, {"theirs", "child"}, {"later", 1}});
}

TEST(UserDefaults, concurrentWritesFromThreadsLoseNothing) {
    const auto folder = testFolder();
    UserDefaults shared(domain, folder);
    UserDefaults other(domain, folder);
    // 6 threads with 20 keys each make 120 keys named "<thread>-<key>", such as "3-17", so no two
    // threads write the same key.
    constexpr int threads = 6;
    constexpr int keysPerThread = 20;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        // Half of the threads go through a second instance, as another process would.
        UserDefaults& defaults = t % 2 == 0 ? shared : other;
        writers.emplace_back([&defaults, t] {
            for (int k = 0; k < keysPerThread; ++k) {
                const std::string key = std::to_string(t) + "-" + std::to_string(k);
                defaults.set(key, k);
                // Each thread reads its key back at once, which mixes reads in among the other
                // threads' writes.
                EXPECT_EQ(defaults.object(key), PropertyList(k));
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    UserDefaults reloaded(domain, folder);
    for (int t = 0; t < threads; ++t) {
        for (int k = 0; k < keysPerThread; ++k) {
            const std::string key = std::to_string(t) + "-" + std::to_string(k);
            EXPECT_EQ(reloaded.object(key), PropertyList(k)) << key;
        }
    }
}

enum class FirstUse { read, write };

struct CorruptCase {
    const char* name;
    std::string contents;
    FirstUse firstUse;
    // PrintTo makes gtest print the case name instead of the raw contents.
    friend void PrintTo(const CorruptCase& c, std::ostream* out) { *out << c.name; }
};

class UserDefaultsCorruptFile : public testing::TestWithParam<CorruptCase> {};

TEST_P(UserDefaultsCorruptFile, isMovedAsideAndTheStoreStartsEmpty) {
    const auto folder = testFolder();
    const auto& param = GetParam();
    UserDefaults defaults(domain, folder);
    // The contents go in after construction through the store's own path, before the instance has
    // read the file.
    writeFile(defaults.path(), param.contents);

    testing::internal::CaptureStderr();
    // The second read checks that a repeat neither reports again nor moves aside a second copy.
    if (param.firstUse == FirstUse::read) {
        EXPECT_FALSE(defaults.object("key").has_value());
        EXPECT_FALSE(defaults.object("key").has_value());
    }
    defaults.set("key", "good");
    const std::string errors = testing::internal::GetCapturedStderr();

    // Said once, and the evidence is kept as it was.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    // The corrupt file is moved aside under the store file name plus ".corrupt-" and a suffix. It
    // stays byte for byte as planted, and the message names its path.
    const auto aside = filesStartingWith(folder, "test.domain.plist.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fileContents(aside.front()), param.contents);
    EXPECT_NE(errors.find(aside.front().string()), std::string::npos) << errors;

    expectSaved(folder, {{"key", "good"}});
}

std::string binaryOf(const PropertyList& value) {
    // toBinary's result is dereferenced, so the cases built from it rely on the encoding
    // succeeding.
    const auto bytes = *value.toBinary();
    return {bytes.begin(), bytes.end()};
}

// The cases are text that is no property list (read first or written first), an empty file, the
// first 20 bytes of a valid binary dictionary, and a valid property list whose top level is an
// array rather than a dictionary.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDefaultsCorruptFile,
    testing::Values(CorruptCase{"textReadFirst", "this is not a property list", FirstUse::read},
                    CorruptCase{"textWrittenFirst", "this is not a property list", FirstUse::write},
                    CorruptCase{"emptyFile", "", FirstUse::read},
                    CorruptCase{"truncated", binaryOf(Dictionary{{"a", "b"}}).substr(0, 20),
                                FirstUse::read},
                    CorruptCase{"arrayAtTheTop", binaryOf(Array{1, 2}), FirstUse::write}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserDefaults, aFailedWriteKeepsTheValueAndTheNextWriteSavesIt) {
    const auto base = testFolder();
    // A file where the folder should be makes every write fail, whoever runs the test.
    writeFile(base / "blocker", "");
    // Making "blocker/sub" needs "blocker" to be a folder. As a plain file it fails the create
    // whatever the permissions, so running as root does not hide the failure.
    const auto folder = base / "blocker" / "sub";
    UserDefaults defaults(domain, folder);

    testing::internal::CaptureStderr();
    defaults.set("first", 1);
    defaults.set("second", 2);
    const std::string errors = testing::internal::GetCapturedStderr();
    // Each failed write reports one line, so two writes give two lines.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
    // Both values stay readable in memory even though neither reached disk.
    expectValues(defaults, {{"first", 1}, {"second", 2}});

    fs::remove(base / "blocker");
    // Once the blocker is gone, this write also saves the two values that failed before.
    defaults.set("third", 3);
    expectSaved(folder, {{"first", 1}, {"second", 2}, {"third", 3}});
}

TEST(UserDefaults, anUnsavedValueOutlivesAFileWrittenElsewhere) {
    const auto folder = testFolder();
    UserDefaults defaults(domain, folder);
    defaults.set("seen", 0);
    // A folder where the lock file should be fails the writes and leaves the reads alone.
    fs::remove(folder / "test.domain.plist.lock");
    fs::create_directory(folder / "test.domain.plist.lock");
    testing::internal::CaptureStderr();
    defaults.set("unsaved", 1);
    testing::internal::GetCapturedStderr();

    // Another process replaces the file meanwhile.
    writeFile(folder / "incoming", binaryOf(Dictionary{{"seen", 2}}));
    // The rename swaps in the new file in one step, as another process's write would.
    fs::rename(folder / "incoming", defaults.path());
    // The read takes "seen" from the new file and keeps the pending "unsaved", so unsaved values
    // are laid over a reloaded file rather than lost.
    expectValues(defaults, {{"seen", 2}, {"unsaved", 1}});

    fs::remove(folder / "test.domain.plist.lock");
    defaults.set("next", 3);
    expectSaved(folder, {{"seen", 2}, {"unsaved", 1}, {"next", 3}});
}

// A text that libplist would cut must not block every later write of the store.
TEST(UserDefaults, aValueThatCannotBeStoredIsRefusedAndOthersStillSave) {
    const auto folder = testFolder();
    UserDefaults defaults(domain, folder);
    testing::internal::CaptureStderr();
    // Both the value here and the key on the next line carry an embedded NUL. Each is refused with
    // one stderr line.
    defaults.set("bad", std::string("a\0b", 3));
    defaults.set(std::string("k\0ey", 4), 1);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
    defaults.set("good", "fine");

    // Unlike a value whose write failed, a refused value is not kept even in memory.
    EXPECT_FALSE(defaults.object("bad").has_value());
    expectSaved(folder, {{"bad", std::nullopt}, {"good", "fine"}});
}

}  // namespace
}  // namespace platform
