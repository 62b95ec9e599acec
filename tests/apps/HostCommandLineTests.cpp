// The widget host's command line: what each usage error says.
#include "apps/tallyra-host/HostCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "tests/support/CaseName.h"

namespace {

using tallyra::host::HostCommandLine;

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
};

class HostCommandLineUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(HostCommandLineUsage, saysWhatWasWrongAndWhatToType) {
    const auto parsed = HostCommandLine::parse(GetParam().arguments);
    ASSERT_TRUE(std::holds_alternative<HostCommandLine::UsageError>(parsed));
    EXPECT_EQ(std::get<HostCommandLine::UsageError>(parsed).message, GetParam().message);
}

const std::string timelineHelp = "; type `tallyra-host timeline --help` for its options";

INSTANTIATE_TEST_SUITE_P(
    Table, HostCommandLineUsage,
    testing::Values(
        UsageCase{"noCommand", {}, "missing command; type `tallyra-host --help` for the commands"},
        UsageCase{"unknownCommand",
                  {"refresh"},
                  "unknown command \"refresh\"; type one of timeline, snapshot, placeholder, "
                  "options, run"},
        UsageCase{"unknownOption",
                  {"timeline", "--colour", "red"},
                  "unknown option \"--colour\" for timeline" + timelineHelp},
        UsageCase{"lastOptionWithoutValue",
                  {"timeline", "--base"},
                  "--base needs a value" + timelineHelp},
        UsageCase{"optionInPlaceOfAValue",
                  {"timeline", "--png", "--json", "entry.json"},
                  "--png needs a value, but the option --json follows it" + timelineHelp},
        UsageCase{"optionInPlaceOfTheOutFolder",
                  {"run", "--out", "--family", "small"},
                  "--out needs a value, but the option --family follows it; type `tallyra-host "
                  "run --help` for its options"},
        UsageCase{"pngAndJsonInOneFile",
                  {"timeline", "--png", "entry", "--json", "./entry"},
                  "--png and --json name the same file ./entry; give each its own, such as "
                  "entry.png and entry.json"},
        UsageCase{"unknownFamily",
                  {"timeline", "--family", "large"},
                  "unknown family \"large\"; type small or medium"},
        UsageCase{"twoFamiliesForOneEntry",
                  {"snapshot", "--family", "small", "--family", "medium"},
                  "one --family per entry; run the command once per family"},
        UsageCase{"baseTwice",
                  {"timeline", "--base", "USD", "--base", "EUR"},
                  "--base given twice; a widget has one base currency"},
        UsageCase{"fourTargets",
                  {"timeline", "--target", "A", "--target", "B", "--target", "C", "--target", "D"},
                  "more than three --target options; a widget has at most three targets (type "
                  "NONE for an empty slot)"},
        UsageCase{"zeroScale",
                  {"snapshot", "--scale", "0"},
                  "--scale needs a number above 0 and at most 10, such as 3"},
        UsageCase{"negativeSettle",
                  {"placeholder", "--settle", "-1"},
                  "--settle needs a number of seconds, such as 65"},
        UsageCase{"searchAndResolve",
                  {"options", "--search", "eu", "--resolve", "EUR"},
                  "--search and --resolve do not go together; type `tallyra-host options --help` "
                  "for its options"},
        UsageCase{"optionOfAnotherCommand",
                  {"options", "--png", "x.png"},
                  "unknown option \"--png\" for options; type `tallyra-host options --help` for "
                  "its options"}),
    testsupport::caseName);

TEST(HostCommandLine, aValueMayBeADashOrStartWithOne) {
    const auto parsed = HostCommandLine::parse(
        {"timeline", "--json", "-", "--png", "-entry.png", "--target", "-", "--settle", "1"});
    ASSERT_TRUE(std::holds_alternative<HostCommandLine>(parsed));
    const auto& line = std::get<HostCommandLine>(parsed);
    EXPECT_EQ(line.jsonPath, "-");
    EXPECT_EQ(line.pngPath, "-entry.png");
    EXPECT_EQ(line.targets, std::vector<std::string>{"-"});
}

}  // namespace
