#include "widget/CurrencyOption.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestCatalog.h"

namespace tallyra {
namespace {

namespace fs = std::filesystem;
using testsupport::writeCatalog;

TEST(CurrencyOption, fromARecordTakesItsCodeAsIdentifierAndSymbol) {
    const CurrencyModel record{"Pound Sterling", "GBP", 0.79};
    EXPECT_EQ(CurrencyOption::from(record), (CurrencyOption{"GBP", "GBP", "Pound Sterling"}));
    EXPECT_EQ(CurrencyOption::none(), (CurrencyOption{"NONE", "NONE", "None"}));
}

TEST(CurrencyOption, titlesThroughTheMainBundle) {
    struct Case {
        CurrencyOption option;
        std::string title;
    };
    const std::vector<Case> cases = {
        {CurrencyOption::none(), "None"},
        // Only the exact identifier stands for the empty slot.
        {{"NONE", "EUR", "Euro"}, "None"},
        {{"none", "none", "None"}, " none - None"},
        {{"EUR", "EUR", "Euro"}, "\U0001F1EA\U0001F1FA EUR - Euro"},
        {{"GBP", "GBP", "Pound Sterling"}, "\U0001F1EC\U0001F1E7 GBP - Pound Sterling"},
        // No flag for the code: the title opens with the blank.
        {{"XAU", "XAU", "Gold"}, " XAU - Gold"},
        // A name the names table lacks shows as it is.
        {{"BTC", "BTC", "Bitcoin Classic"}, " BTC - Bitcoin Classic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option.id + "/" + c.option.symbol);
        EXPECT_EQ(c.option.displayRepresentation().title.resolve(), c.title);
    }
}

TEST(CurrencyOption, theEmptySlotsTitleIsTheLocalizableNone) {
    const auto title = CurrencyOption::none().displayRepresentation().title;
    EXPECT_EQ(title.key, "None");
    EXPECT_FALSE(title.table.has_value());
    EXPECT_TRUE(title.arguments.empty());
}

TEST(CurrencyOption, theNameComesFromTheNamesTable) {
    const fs::path folder = testsupport::makeTemporaryFolder("currency-names");
    writeCatalog(folder / "en/LC_MESSAGES/CurNameLocalizable.mo",
                 {{"Pound Sterling", "Livre sterling"}});
    // The same key in the default table must not be taken for a currency name.
    writeCatalog(folder / "en/LC_MESSAGES/Localizable.mo", {{"Euro", "Wrong table"}});
    {
        const platform::Bundle names(folder);
        const CurrencyOption pound{"GBP", "GBP", "Pound Sterling"};
        const CurrencyOption euro{"EUR", "EUR", "Euro"};
        EXPECT_EQ(pound.displayRepresentation(names).title.resolve(),
                  "\U0001F1EC\U0001F1E7 GBP - Livre sterling");
        EXPECT_EQ(euro.displayRepresentation(names).title.resolve(),
                  "\U0001F1EA\U0001F1FA EUR - Euro");
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tallyra
