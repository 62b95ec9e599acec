#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/foundation/Text.h"
#include "widget/rates/CurrencyModel.h"

namespace tallyra {
namespace {

std::string blanked(std::string id) {
    std::replace(id.begin(), id.end(), '-', ' ');
    return id;
}

// A name is the id with blanks for hyphens and every word capitalised. Names are worked on eight
// bytes at a time: words that cross those steps, ids of every length and every kind of byte must
// read as the general capitalisation reads them.
TEST(CurrencyModelNaming, displayNameMatchesCapitalisationAcrossLengthsAndBytes) {
    struct Case {
        std::string id;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"united-states-dollar", "United States Dollar"},
        {"euro", "Euro"},
        {"CFA-FRANC-beac", "Cfa Franc Beac"},
        {"a--b", "A  B"},
        {"-euro-", " Euro "},
        {"", ""},
        {"s\u00E3o-tom\u00E9-DOBRA", "S\u00E3o Tom\u00E9 Dobra"},
        {"mauritanian-ouguiya-(new)", "Mauritanian Ouguiya (New)"},
        {"bosnia-herzegovina-convertible-mark", "Bosnia Herzegovina Convertible Mark"},
        {"abcdefghIJKLMNOP", "Abcdefghijklmnop"},    // one word over two steps
        {"abcdefg-HIJKLMNO", "Abcdefg Hijklmno"},    // the blank last in a step
        {"abcdefgh-ijklmnop", "Abcdefgh Ijklmnop"},  // the blank first in a step
        {"1234567-8abc", "1234567 8Abc"},            // digits before the first letter
        {"-------a", "       A"},
        {"x\ty\nz\x0B"
         "w\x0C"
         "v\rq",
         "X\tY\nZ\x0B"
         "W\x0C"
         "V\rQ"},
        {"a_b.c@D[e`F{g", "A_b.c@d[e`f{g"},  // bytes next to the letters
        {"zZ\x1F"
         "a",
         "Zz\x1F"
         "a"},  // not white space
        {std::string(70, 'a') + "-" + std::string(9, 'B'),
         "A" + std::string(69, 'a') + " B" + std::string(8, 'b')},
        {"costa-rican-col\u00F3n", "Costa Rican Col\u00F3n"},
        {"bol\u00CDvar-FUERTE-" + std::string(70, 'x'),
         "Bol\u00EDvar Fuerte X" + std::string(69, 'x')},
        {"a-\xFF-b", "A \uFFFD B"},
    };
    for (const auto& [id, name] : cases) {
        EXPECT_EQ(displayNameForServiceId(id), name) << id;
        EXPECT_EQ(displayNameForServiceId(id), platform::Text::capitalized(blanked(id))) << id;
    }
}

TEST(CurrencyModelNaming, generatedAsciiIdsMatchCapitalisation) {
    const std::string alphabet = "abzAZ-- \t\r09(@[`{_\x01\x7F";
    std::mt19937 random(20240611);
    for (int round = 0; round < 2000; ++round) {
        std::string id(random() % 40, ' ');
        for (char& c : id) {
            c = alphabet[random() % alphabet.size()];
        }
        ASSERT_EQ(displayNameForServiceId(id), platform::Text::capitalized(blanked(id))) << id;
    }
}

// The order must be that of a stable sort by the composed texts, whatever the names share: long
// common beginnings, equal names, one name the start of another, composed and decomposed accents.
TEST(CurrencyModelNaming, orderIsAStableSortByComposedText) {
    const std::vector<std::string> parts = {
        "United ", "Unit", "e", "\u00E9", "e\u0301", "A", "", "States", std::string(1, '\0'),
        "Dollar",  "z"};
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<CurrencyModel> currencies;
        const std::size_t count = random() % 60;
        for (std::size_t index = 0; index < count; ++index) {
            std::string name;
            const std::size_t partCount = random() % 5;
            for (std::size_t part = 0; part < partCount; ++part) {
                name += parts[random() % parts.size()];
            }
            currencies.push_back({name, "C" + std::to_string(index), 1.0});
        }
        std::vector<CurrencyModel> expected = currencies;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const CurrencyModel& a, const CurrencyModel& b) {
                             return platform::Text::compare(a.name, b.name) < 0;
                         });
        orderByName(currencies);
        ASSERT_EQ(currencies.size(), expected.size());
        for (std::size_t index = 0; index < currencies.size(); ++index) {
            ASSERT_EQ(currencies[index].symbol, expected[index].symbol) << "round " << round;
            ASSERT_EQ(currencies[index].name, expected[index].name) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace tallyra
