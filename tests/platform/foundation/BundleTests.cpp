#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestCatalog.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testsupport::writeCatalog;

// Sets the locale variables for one scope and puts the old ones back.
class LanguageEnvironment {
  public:
    LanguageEnvironment(const char* language, const char* all, const char* messages,
                        const char* lang) {
        const std::array<const char*, 4> values = {language, all, messages, lang};
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (const char* old = std::getenv(names[i])) {
                saved_[i] = old;
            }
            put(names[i], values[i]);
        }
    }
    ~LanguageEnvironment() {
        for (std::size_t i = 0; i < names.size(); ++i) {
            put(names[i], saved_[i] ? saved_[i]->c_str() : nullptr);
        }
    }

  private:
    static void put(const char* name, const char* value) {
        if (value == nullptr) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value, 1);
        }
    }
    static constexpr std::array<const char*, 4> names = {"LANGUAGE", "LC_ALL", "LC_MESSAGES",
                                                         "LANG"};
    std::array<std::optional<std::string>, 4> saved_;
};

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

fs::path fixtureFolder() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder =
        fs::path(std::getenv("XDG_CONFIG_HOME")) / "bundles" / test->name() / "Fixture";
    fs::remove_all(folder);
    return folder;
}

// English with two tables, German with the default table only and without "Greeting".
fs::path makeFixtureBundle() {
    const auto folder = fixtureFolder();
    writeCatalog(folder / "en/LC_MESSAGES/Localizable.mo",
                 {{"Hello", "Hello there"}, {"Greeting", "Hi"}, {"Größe", "Size"}});
    writeCatalog(folder / "en/LC_MESSAGES/Other.mo", {{"Hello", "Hello from the other table"}});
    writeCatalog(folder / "de/LC_MESSAGES/Localizable.mo", {{"Hello", "Hallo"}});
    return folder;
}

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

struct LookupCase {
    const char* name;
    const char* language;  // LANGUAGE
    const char* all;       // LC_ALL
    const char* lang;      // LANG
    const char* key;
    const char* value;
    const char* table;
    const char* expected;
    friend void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }
};

class BundleLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(BundleLookup, findsTheText) {
    const auto& param = GetParam();
    const Bundle bundle(makeFixtureBundle());
    const LanguageEnvironment environment(param.language, param.all, nullptr, param.lang);
    EXPECT_EQ(bundle.localizedString(param.key, param.value, param.table), param.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BundleLookup,
    testing::Values(
        LookupCase{"hit", nullptr, nullptr, "C", "Greeting", "", "", "Hi"},
        LookupCase{"hitOfANonAsciiKey", nullptr, nullptr, nullptr, "Größe", "", "", "Size"},
        LookupCase{"missGivesTheKey", nullptr, nullptr, "C", "Unknown", "", "", "Unknown"},
        LookupCase{"missGivesTheValue", nullptr, nullptr, "C", "Unknown", "Default", "", "Default"},
        LookupCase{"hitIgnoresTheValue", nullptr, nullptr, "C", "Greeting", "Default", "", "Hi"},
        LookupCase{"tableByName", nullptr, nullptr, "C", "Hello", "", "Other",
                   "Hello from the other table"},
        LookupCase{"missingTableGivesTheKey", nullptr, nullptr, "C", "Hello", "", "Missing",
                   "Hello"},
        LookupCase{"preferredLanguage", nullptr, nullptr, "de_DE.UTF-8", "Hello", "", "", "Hallo"},
        LookupCase{"languageListInOrder", "fr:de", nullptr, "en_US.UTF-8", "Hello", "", "",
                   "Hallo"},
        LookupCase{"lcAllBeforeLang", nullptr, "de_AT", "fr_FR", "Hello", "", "", "Hallo"},
        LookupCase{"lackingLanguageFallsBackToEnglish", nullptr, nullptr, "fr_FR.UTF-8", "Hello",
                   "", "", "Hello there"},
        LookupCase{"cLocaleMeansEnglish", nullptr, "C.UTF-8", "de_DE", "Hello", "", "",
                   "Hello there"},
        LookupCase{"tableLackingInTheLanguageComesFromEnglish", nullptr, nullptr, "de", "Hello", "",
                   "Other", "Hello from the other table"},
        LookupCase{"keyLackingInTheLanguageGivesTheKey", nullptr, nullptr, "de", "Greeting", "", "",
                   "Greeting"},
        LookupCase{"languageCannotLeaveTheBundle", "../en", nullptr, nullptr, "Greeting", "", "",
                   "Hi"},
        // The empty key of a catalog is its header, which is no text to show.
        LookupCase{"emptyKey", nullptr, nullptr, "C", "", "", "", ""},
        LookupCase{"emptyKeyGivesTheValue", nullptr, nullptr, "C", "", "Default", "", "Default"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bundle, mainReadsTheBuiltStringTableInEnglish) {
    const LanguageEnvironment environment(nullptr, nullptr, nullptr, "fr_FR.UTF-8");
    const Bundle& bundle = Bundle::main();
    EXPECT_EQ(&bundle, &Bundle::named("TallyraWidget"));
    EXPECT_EQ(bundle.folder(), fs::path(std::getenv("TALLYRA_RESOURCES")) / "TallyraWidget");
    EXPECT_EQ(bundle.localizedString("ERROR_LOAD_DATA"),
              "Couldn't load exchange rates. Check your connection and try again.");
    EXPECT_EQ(bundle.localizedString("Updated: %@"), "Updated: %@");
    EXPECT_EQ(bundle.localizedString("No such text"), "No such text");
}

TEST(Bundle, mainHasTheWidgetColours) {
    for (const char* name : {"wmain", "wslave", "textLight"}) {
        EXPECT_TRUE(Bundle::main().color(name).has_value()) << name;
    }
}

TEST(Bundle, coloursByNameAndBadOnesReportedOnce) {
    const auto folder = fixtureFolder();
    writeFile(folder / "colors.json",
              R"({"wmain": "#3B82F6", "wslave": "#ffffff80", "bad": "blue", "notText": 5})");
    const Bundle bundle(folder);

    testing::internal::CaptureStderr();
    // #3B82F6 is (59, 130, 246) and opaque.
    EXPECT_EQ(bundle.color("wmain"), (ColorValue{59 / 255.0, 130 / 255.0, 246 / 255.0, 1}));
    EXPECT_EQ(bundle.color("wslave"), (ColorValue{1, 1, 1, 128.0 / 255.0}));
    EXPECT_FALSE(bundle.color("bad").has_value());
    EXPECT_FALSE(bundle.color("notText").has_value());
    EXPECT_FALSE(bundle.color("missing").has_value());
    EXPECT_FALSE(bundle.color("bad").has_value());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(errors), 2u) << errors;
    EXPECT_NE(errors.find("\"bad\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("\"notText\""), std::string::npos) << errors;
}

TEST(Bundle, aColourFileThatIsNoObjectGivesNoColours) {
    for (const std::string contents : {"not json", "[\"#3B82F6\"]", ""}) {
        const auto folder = fixtureFolder();
        writeFile(folder / "colors.json", contents);
        const Bundle bundle(folder);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(bundle.color("wmain").has_value());
        EXPECT_FALSE(bundle.color("wmain").has_value());
        EXPECT_EQ(lineCount(testing::internal::GetCapturedStderr()), 1u) << contents;
    }
}

TEST(Bundle, aBrokenCatalogGivesTheKeys) {
    const auto folder = fixtureFolder();
    writeFile(folder / "en/LC_MESSAGES/Localizable.mo", "this is no catalog");
    const Bundle bundle(folder);
    const LanguageEnvironment environment(nullptr, nullptr, nullptr, "C");
    testing::internal::CaptureStderr();
    EXPECT_EQ(bundle.localizedString("Hello"), "Hello");
    EXPECT_EQ(bundle.localizedString("Hello", "Default"), "Default");
    EXPECT_EQ(lineCount(testing::internal::GetCapturedStderr()), 1u);
}

TEST(Bundle, lookupsFromManyThreadsShareOneCatalog) {
    const Bundle bundle(makeFixtureBundle());
    const LanguageEnvironment environment(nullptr, nullptr, nullptr, "C");
    std::vector<std::thread> readers;
    for (int t = 0; t < 8; ++t) {
        readers.emplace_back([&bundle] {
            for (int i = 0; i < 200; ++i) {
                EXPECT_EQ(bundle.localizedString("Greeting"), "Hi");
                EXPECT_EQ(bundle.localizedString("Hello", "", "Other"),
                          "Hello from the other table");
            }
        });
    }
    for (auto& reader : readers) {
        reader.join();
    }
}

}  // namespace
}  // namespace platform
