#include "platform/foundation/Text.h"

#include <gtest/gtest.h>

#include <compare>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {

struct Mapping {
    std::string input;
    std::string expected;
};

TEST(Text, nfcComposesCanonically) {
    const std::vector<Mapping> cases = {
        {"", ""},
        {"Euro", "Euro"},
        {"e\u0301", "\u00E9"},
        {"\u00E9", "\u00E9"},
        {"A\u030A", "\u00C5"},
        {"\u212B", "\u00C5"},                    // Angstrom sign is a singleton
        {"\u1112\u1161\u11AB", "\uD55C"},        // Hangul jamo compose to one syllable
        {"q\u0307\u0323", "q\u0323\u0307"},      // marks reordered, nothing to compose
        {"a\xFF", "a\uFFFD"},                    // ill-formed bytes read as U+FFFD
        {"\xC3", "\uFFFD"},                      // truncated sequence
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(Text::nfc(input), expected) << input;
    }
}

TEST(Text, compareOrdersByScalarsOfComposedForms) {
    struct Case {
        std::string a;
        std::string b;
        std::strong_ordering expected;
    };
    const std::vector<Case> cases = {
        {"Euro", "Eurozone", std::strong_ordering::less},
        {"Euro", "Euro", std::strong_ordering::equal},
        {"", "a", std::strong_ordering::less},
        {"Zloty", "euro", std::strong_ordering::less},  // every capital before every small
        {"z", "\u00C0", std::strong_ordering::less},    // beyond basic Latin after both
        {"\u00E9", "e\u0301", std::strong_ordering::equal},
        // Decomposed, the base letter would decide; composed, U+00E9 orders after "f".
        {"e\u0301", "f", std::strong_ordering::greater},
        {"A\u030A", "B", std::strong_ordering::greater},
        // Scalar order, not UTF-16 order: U+FF5E is below U+1F600 though its code unit is above.
        {"\uFF5E", "\U0001F600", std::strong_ordering::less},
        {"\xFF", "\uFFFD", std::strong_ordering::equal},
    };
    for (const auto& [a, b, expected] : cases) {
        EXPECT_EQ(Text::compare(a, b), expected) << a << " vs " << b;
        EXPECT_EQ(Text::compare(b, a), 0 <=> (expected <=> 0)) << b << " vs " << a;
    }
}

TEST(Text, canonicallyEqualIgnoresOnlyTheEncodingOfCharacters) {
    struct Case {
        std::string a;
        std::string b;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"Cr\u00E8me", "Cre\u0300me", true},
        {"\u212B", "\u00C5", true},
        {"e", "\u00E9", false},
        {"USD", "usd", false},
        {"\uFB01", "fi", false},  // compatibility, not canonical, equivalence
    };
    for (const auto& [a, b, expected] : cases) {
        EXPECT_EQ(Text::canonicallyEqual(a, b), expected) << a << " vs " << b;
    }
}

TEST(Text, caseMappingUsesFullLocaleIndependentMappings) {
    struct Case {
        std::string (*map)(std::string_view);
        std::string input;
        std::string expected;
    };
    const auto lower = &Text::lowercased;
    const auto upper = &Text::uppercased;
    const std::vector<Case> cases = {
        {lower, "USD", "usd"},
        {lower, "I", "i"},  // never the Turkish dotless i
        {lower, "\u0130", "i\u0307"},
        {lower, "\u00C0\u00C9\u00CE", "\u00E0\u00E9\u00EE"},
        {lower, "\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C2"},  // closing sigma is final
        {lower, "A\xFF", "a\uFFFD"},
        {upper, "usd", "USD"},
        {upper, "i", "I"},
        {upper, "\u00DF", "SS"},
        {upper, "stra\u00DFe", "STRASSE"},
        {upper, "\uFB01", "FI"},
        {upper, "a\xFF", "A\uFFFD"},
    };
    for (const auto& [map, input, expected] : cases) {
        EXPECT_EQ(map(input), expected) << (map == lower ? "lower " : "upper ") << input;
    }
}

// Each word must come out as if the whole text had gone through Unicode case mapping, however the
// text is split up on the way: plain ASCII words, words beyond ASCII and bad bytes side by side.
TEST(Text, capitalizedTitlesTheFirstLetterOfEveryWord) {
    const std::vector<Mapping> cases = {
        {"", ""},
        {"euro", "Euro"},
        {"united states dollar", "United States Dollar"},
        {"CFA FRANC beac", "Cfa Franc Beac"},
        {"a  b", "A  B"},  // runs of blanks kept
        {"  euro ", "  Euro "},
        {"\tab\ncd\r\nEF", "\tAb\nCd\r\nEf"},
        {"(euro)", "(Euro)"},
        {"123", "123"},
        {"\u00E9mile ZOLA", "\u00C9mile Zola"},
        {"e\u0301MILE", "E\u0301mile"},
        {"\u00DFa", "Ssa"},            // title case of sharp s is "Ss"
        {"\u01C6emal", "\u01C5emal"},  // a digraph takes its title-case form, not upper
        {"\u039F\u0394\u039F\u03A3 \u039F\u0394\u039F\u03A3",
         "\u039F\u03B4\u03BF\u03C2 \u039F\u03B4\u03BF\u03C2"},
        {"z\u00FCrich BAHNHOF", "Z\u00FCrich Bahnhof"},
        {"\u00E0\u3000\u00E0", "\u00C0\u3000\u00C0"},  // ideographic space is white space
        {"\xFF"
         "ab",
         "\uFFFD"
         "Ab"},
        {"costa rican col\u00F3n", "Costa Rican Col\u00F3n"},
        {"S\u00C3O tom\u00C9 DOBRA", "S\u00E3o Tom\u00E9 Dobra"},
        {"new \u00DFa OLD", "New Ssa Old"},
        {"ab\u00A0cd EF", "Ab\u00A0Cd Ef"},  // a no-break space inside an ASCII-bounded run
        {"\u00E0\u2003bc de", "\u00C0\u2003Bc De"},
        {"x (\u00E9t\u00E9) 2nd", "X (\u00C9t\u00E9) 2Nd"},
        {"\u039F\u03A3 \u039F\u03A3 ab", "\u039F\u03C2 \u039F\u03C2 Ab"},  // final sigma per word
        {"e\u0301COLE\tXY\n\u00E9", "E\u0301cole\tXy\n\u00C9"},
        {"\u01C6EMAL \u0149X", "\u01C5emal \u02BCNx"},  // title case may change the length
        {"ab \xC3 cd", "Ab \uFFFD Cd"},
        {"ab\xC3 cd", "Ab\uFFFD Cd"},
        {"\xE2\x82 ab \xF0\x9F\x98", "\uFFFD Ab \uFFFD"},
        {"aB\xFF"
         "cD ef",
         "Ab\uFFFD"
         "cd Ef"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(Text::capitalized(input), expected) << input;
    }
}

TEST(Text, capitalizedKeepsEveryWordOfALongTextBeyondAscii) {
    std::string input;
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        input += i % 3 == 0 ? "\u00E9T\u00C9 " : "word ";
        expected += i % 3 == 0 ? "\u00C9t\u00E9 " : "Word ";
    }
    EXPECT_EQ(Text::capitalized(input), expected);
}

TEST(Text, characterCountCountsGraphemeClusters) {
    struct Case {
        std::string text;
        std::size_t expected;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"Euro", 4},
        {"e\u0301", 1},
        {"\r\n", 1},
        {"a\r\nb", 3},
        {"\n\r", 2},
        {"\U0001F1EA\U0001F1FA", 1},                      // a flag
        {"\U0001F1EA\U0001F1FA\U0001F1FA\U0001F1F8", 2},  // two flags side by side
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},
        {"\u1112\u1161\u11AB", 1},
        {"\xFF\xFE", 2},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Text::characterCount(text), expected) << text;
    }
}

TEST(Text, containsCanonicalMatchesWholeCharactersOnly) {
    struct Case {
        std::string haystack;
        std::string needle;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"united states dollar", "states", true},
        {"usd", "USD", false},
        {"euro", "", true},
        {"", "a", false},
        {"caf\u00E9", "cafe\u0301", true},
        {"cafe\u0301", "caf\u00E9", true},
        {"\u00C5ngstr\u00F6m", "\u212B", true},
        {"q\u0307\u0323x", "q\u0323\u0307", true},  // marks in another order are the same
        {"caf\u00E9", "e", false},
        {"cafe\u0301", "e", false},
        {"cafe\u0301", "cafe", false},
        {"e\u0301", "\u0301", false},
        {"cafe\u0301 e", "e", true},  // the later whole "e" counts
        {"\U0001F1EA\U0001F1FA\U0001F1FA\U0001F1F8", "\U0001F1FA\U0001F1F8", true},
        {"\U0001F1EA\U0001F1FA\U0001F1FA\U0001F1F8", "\U0001F1FA\U0001F1FA", false},
        {"a\r\nb", "\r\n", true},
        {"a\r\nb", "\r", false},
        {"a\r\nb", "\nb", false},
        {"a\xFF"
         "b",
         "\uFFFD", true},
    };
    for (const auto& [haystack, needle, expected] : cases) {
        EXPECT_EQ(Text::containsCanonical(haystack, needle), expected)
            << haystack << " / " << needle;
    }
}

}  // namespace
}  // namespace platform
