#include "widget/CurrencyFlags.h"

#include <gtest/gtest.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <boost/json.hpp>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tallyra {
namespace {

// The two letters that a flag stands for, or the empty text when it is not exactly two regional
// indicator symbols.
std::string regionOf(const std::string& flag) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(flag);
    if (text.countChar32() != 2) {
        return {};
    }
    std::string letters;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 scalar = text.char32At(i);
        if (scalar < 0x1F1E6 || scalar > 0x1F1FF) {
            return {};
        }
        letters += static_cast<char>('A' + (scalar - 0x1F1E6));
    }
    return letters;
}

TEST(CurrencyFlags, holdsExactly147Codes) {
    EXPECT_EQ(currencyFlags().size(), 147u);
}

TEST(CurrencyFlags, everyFlagIsTwoRegionalIndicatorsOfACapitalCode) {
    for (const auto& [code, flag] : currencyFlags()) {
        SCOPED_TRACE(code);
        ASSERT_EQ(code.size(), 3u);
        for (char letter : code) {
            EXPECT_TRUE(letter >= 'A' && letter <= 'Z');
        }
        EXPECT_EQ(regionOf(flag).size(), 2u);
    }
}

struct FlagCase {
    const char* code;
    const char* flag;  // the regional indicators of the region's two letters
    friend void PrintTo(const FlagCase& c, std::ostream* out) { *out << c.code; }
};

class CurrencyFlag : public testing::TestWithParam<FlagCase> {};

TEST_P(CurrencyFlag, isTheEmojiFlagOfItsRegion) {
    EXPECT_EQ(flagFor(GetParam().code), GetParam().flag);
}

INSTANTIATE_TEST_SUITE_P(Codes, CurrencyFlag,
                         testing::Values(FlagCase{"USD", "\U0001F1FA\U0001F1F8"},  // US
                                         FlagCase{"EUR", "\U0001F1EA\U0001F1FA"},  // EU
                                         FlagCase{"GBP", "\U0001F1EC\U0001F1E7"},  // GB
                                         FlagCase{"JPY", "\U0001F1EF\U0001F1F5"},  // JP
                                         // A currency of several lands shows one of them.
                                         FlagCase{"ANG", "\U0001F1F3\U0001F1F1"},  // NL
                                         FlagCase{"XAF", "\U0001F1E8\U0001F1F2"},  // CM
                                         FlagCase{"XCD", "\U0001F1E6\U0001F1EC"},  // AG
                                         FlagCase{"XOF", "\U0001F1F8\U0001F1F3"},  // SN
                                         FlagCase{"XPF", "\U0001F1F5\U0001F1EB"},  // PF
                                         // The codes of one country share its flag.
                                         FlagCase{"CLF", "\U0001F1E8\U0001F1F1"},   // CL
                                         FlagCase{"CLP", "\U0001F1E8\U0001F1F1"},   // CL
                                         FlagCase{"ZMK", "\U0001F1FF\U0001F1F2"},   // ZM
                                         FlagCase{"ZMW", "\U0001F1FF\U0001F1F2"}),  // ZM
                         [](const testing::TestParamInfo<FlagCase>& info) {
                             return std::string(info.param.code);
                         });

TEST(CurrencyFlags, unknownCodesHaveNoFlag) {
    for (const char* code : {"usd", "Eur", "XXX", "US", "USDX", "", "NONE"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(flagFor(code), "");
        EXPECT_EQ(currencyFlags().count(code), 0u);
    }
}

TEST(CurrencyFlags, concurrentFirstUsesShareOneTable) {
    constexpr int kThreads = 8;
    std::vector<const void*> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &currencyFlags(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const void* table : seen) {
        EXPECT_EQ(table, seen.front());
    }
}

std::string readSourceFile(const std::string& relative) {
    std::ifstream in(std::string(TALLYRA_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sample rates, the currency names table and the flags describe one set of currencies: every
// sample code has a flag, and every sample id, capitalised word by word, is a name the table
// translates.
TEST(CurrencyFlags, sampleRatesAndNamesCoverTheSameCodes) {
    const boost::json::value sample =
        boost::json::parse(readSourceFile("resources/sample-rates.json"));
    std::set<std::string> msgids;
    std::istringstream po(readSourceFile("resources/TallyraWidget/en/CurNameLocalizable.po"));
    for (std::string line; std::getline(po, line);) {
        if (line.rfind("msgid \"", 0) == 0 && line.size() > 8) {
            msgids.insert(line.substr(7, line.size() - 8));
        }
    }

    std::set<std::string> codes;
    for (const boost::json::value& element : sample.at("data").as_array()) {
        const std::string code(element.at("symbol").as_string());
        SCOPED_TRACE(code);
        EXPECT_TRUE(codes.insert(code).second) << "code listed twice";
        EXPECT_FALSE(flagFor(code).empty());
        EXPECT_GT(element.at("rateUsd").to_number<double>(), 0.0);

        std::string name(element.at("id").as_string());
        for (std::size_t i = 0; i < name.size(); ++i) {
            const bool wordStart = i == 0 || name[i - 1] == '-';
            ASSERT_TRUE((name[i] >= 'a' && name[i] <= 'z') || (name[i] == '-' && !wordStart));
            if (wordStart) {
                name[i] = static_cast<char>(name[i] - 'a' + 'A');
            }
        }
        std::replace(name.begin(), name.end(), '-', ' ');
        EXPECT_EQ(msgids.count(name), 1u) << name;
    }
    EXPECT_EQ(codes.size(), currencyFlags().size());
    EXPECT_EQ(msgids.size(), codes.size());
}

}  // namespace
}  // namespace tallyra
