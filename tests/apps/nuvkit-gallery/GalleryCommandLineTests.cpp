// The gallery's command line and scripts: what is accepted, and what a usage error says.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "apps/nuvkit-gallery/GalleryCommandLine.h"
#include "apps/nuvkit-gallery/GalleryScript.h"

namespace nuvkit::gallery {
namespace {

using testing::HasSubstr;

// The screen names the parser accepts in these tests; the usage errors below list them in this
// order, joined by commas.
const std::vector<std::string> kScreens{"palette", "title-bar"};

// Each option takes the word after it as its value; "320x568" is read as WIDTHxHEIGHT into a 320
// by 568 size, while the app id and name stay strings.
TEST(GalleryCommandLine, takesTheScreenAndItsOptions) {
    const auto parsed = GalleryCommandLine::parse(
        {"render", "title-bar", "--size", "320x568", "--scale", "2", "--png", "a.png", "--tree",
         "a.json", "--script", "s.txt", "--app-id", "42", "--app-name", "Rates"},
        kScreens);
    // parse answers with either a parsed line or a usage error; ASSERT stops here so the std::get
    // below cannot throw on a usage error.
    ASSERT_TRUE(std::holds_alternative<GalleryCommandLine>(parsed));
    const auto& line = std::get<GalleryCommandLine>(parsed);
    EXPECT_EQ(line.command, GalleryCommandLine::Command::render);
    EXPECT_EQ(line.screen, "title-bar");
    EXPECT_EQ(line.size, (platform::ui::Size{320, 568}));
    EXPECT_EQ(line.scale, 2);
    EXPECT_EQ(line.pngPath, "a.png");
    EXPECT_EQ(line.treePath, "a.json");
    EXPECT_EQ(line.scriptPath, "s.txt");
    EXPECT_EQ(line.appId, "42");
    EXPECT_EQ(line.appName, "Rates");
}

// With no --size or --scale given, the line falls back to 390 by 844 points at scale 3, which
// renders 1170 by 2532 pixels.
TEST(GalleryCommandLine, defaultsAreAPhoneScreenAtScaleThree) {
    const auto parsed = GalleryCommandLine::parse({"window", "palette"}, kScreens);
    ASSERT_TRUE(std::holds_alternative<GalleryCommandLine>(parsed));
    const auto& line = std::get<GalleryCommandLine>(parsed);
    EXPECT_EQ(line.size, (platform::ui::Size{390, 844}));
    EXPECT_EQ(line.scale, 3);
}

// Each case must yield a UsageError whose message contains the expected text; HasSubstr lets the
// message say more than that, and each case's name is streamed so a failure says which case broke.
TEST(GalleryCommandLine, usageErrorsSayWhatToType) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    };
    // Several cases have rules of their own. An option followed by another option counts as
    // missing its value, so "--tree" is never taken as a file name. A size needs both parts, each
    // from 1 to 4096. The same-file check treats "a.png" and "./a.png" as one file and quotes the
    // --png spelling. `list` rejects any option.
    const Case cases[] = {
        {"nothing", {}, "missing command; type `nuvkit-gallery --help`"},
        {"unknown command",
         {"draw", "palette"},
         "unknown command \"draw\"; type one of list, render, window"},
        {"no screen",
         {"render"},
         "`render` needs a screen; type `nuvkit-gallery render SCREEN`, where SCREEN is one of "
         "palette, title-bar"},
        {"unknown screen",
         {"render", "keypad2"},
         "unknown screen \"keypad2\"; type one of palette, title-bar"},
        {"unknown option", {"render", "palette", "--colour"}, "unknown option \"--colour\""},
        {"value missing",
         {"render", "palette", "--png"},
         "--png needs a value; for example --png FILE"},
        {"size missing",
         {"render", "palette", "--size"},
         "--size needs a value; for example --size 390x844"},
        {"option as value",
         {"render", "palette", "--png", "--tree", "t.json"},
         "--png needs a value"},
        {"bad size",
         {"render", "palette", "--size", "390"},
         "--size takes WIDTHxHEIGHT in points from 1 to 4096, such as 390x844; \"390\" is not one"},
        {"zero scale",
         {"render", "palette", "--scale", "0"},
         "--scale takes a number above 0 and at most 8"},
        {"same file",
         {"render", "palette", "--png", "x", "--tree", "x"},
         "--png and --tree name the same file \"x\""},
        {"same file spelled otherwise",
         {"render", "palette", "--png", "a.png", "--tree", "./a.png"},
         "--png and --tree name the same file \"a.png\""},
        {"list with options", {"list", "--png", "x"}, "`list` takes no options"},
    };
    for (const Case& c : cases) {
        const auto parsed = GalleryCommandLine::parse(c.args, kScreens);
        // The ASSERT inside the loop ends the whole test at the first case that parses without an
        // error.
        ASSERT_TRUE(std::holds_alternative<GalleryCommandLine::UsageError>(parsed)) << c.name;
        EXPECT_THAT(std::get<GalleryCommandLine::UsageError>(parsed).message, HasSubstr(c.says))
            << c.name;
    }
}

// The eleven lines hold one comment and one blank line, both skipped, which leaves nine steps:
// tap, tap-text, press, drag, release, wait, activate, png and tree.
TEST(GalleryScript, readsEveryStepAndSkipsCommentsAndBlankLines) {
    const auto parsed = parseScript(
        "# opens and closes\n"
        "tap 10 20.5\n"
        "\n"
        "tap-text Open Settings\n"
        "press 1 2\n"
        "drag 1 2 300 2 0.25\n"
        "release 300 2\n"
        "wait 0.4\n"
        "activate\n"
        "png out/a b.png\n"
        "tree t.json\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptStep>>(parsed));
    const auto& steps = std::get<std::vector<ScriptStep>>(parsed);
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::tap);
    EXPECT_EQ(steps[0].y1, 20.5);
    // Step 1 is tap-text, whose argument is the rest of the line with its spaces; the png file
    // name at step 7 is read the same way.
    EXPECT_EQ(steps[1].argument, "Open Settings");
    // drag takes x1 y1 x2 y2 and then a duration, so "drag 1 2 300 2 0.25" gives x2 300 and 0.25
    // seconds.
    EXPECT_EQ(steps[3].kind, ScriptStep::Kind::drag);
    EXPECT_EQ(steps[3].x2, 300);
    EXPECT_EQ(steps[3].seconds, 0.25);
    EXPECT_EQ(steps[5].seconds, 0.4);
    EXPECT_EQ(steps[6].kind, ScriptStep::Kind::activate);
    EXPECT_EQ(steps[7].argument, "out/a b.png");
    EXPECT_EQ(steps[8].line, 11);
}

TEST(GalleryScript, aBadLineIsNamedByItsNumber) {
    struct Case {
        const char* script;
        const char* says;
    };
    const Case cases[] = {
        {"tap 1\n", "script line 1: \"tap\" takes X Y"},
        {"wait 1\ntap a b\n", "script line 2: \"a\" is not a number; \"tap\" takes X Y"},
        {"wait -1\n", "script line 1: cannot wait a negative time"},
        {"tap-text\n", "script line 1: \"tap-text\" takes the text to tap"},
        {"swipe 1 2\n", "script line 1: unknown step \"swipe\""},
        {"png\n", "script line 1: \"png\" takes a file name"},
    };
    for (const Case& c : cases) {
        const auto parsed = parseScript(c.script);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << c.script;
        EXPECT_THAT(std::get<ScriptError>(parsed).message, HasSubstr(c.says)) << c.script;
    }
}

}  // namespace
}  // namespace nuvkit::gallery
