#include "widget/ConfigurationAppIntent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ScriptedCurrencies.h"

namespace tallyra {
namespace {

using Accessor = const std::optional<CurrencyOption>& (ConfigurationAppIntent::*)() const;

struct Slot {
    std::string name;
    Accessor value;
    CurrencyOption initial;
};

// The slots in the order the edit screen shows them; their titles are pinned with the other texts
// a user reads (UserVisibleTexts).
const std::vector<Slot>& slots() {
    static const std::vector<Slot> table = {
        {"baseCurrency",
         &ConfigurationAppIntent::baseCurrency,
         {"USD", "USD", "United States Dollar"}},
        {"targetCurrency1", &ConfigurationAppIntent::targetCurrency1, {"EUR", "EUR", "Euro"}},
        {"targetCurrency2",
         &ConfigurationAppIntent::targetCurrency2,
         {"GBP", "GBP", "Pound Sterling"}},
        {"targetCurrency3",
         &ConfigurationAppIntent::targetCurrency3,
         {"JPY", "JPY", "Japanese Yen"}},
    };
    return table;
}

TEST(ConfigurationAppIntent, aNewIntentHoldsTheInitialCurrenciesInItsNamedSlots) {
    const ConfigurationAppIntent intent;
    const auto parameters = intent.parameters();
    ASSERT_EQ(parameters.size(), slots().size());
    for (std::size_t i = 0; i < slots().size(); ++i) {
        const Slot& slot = slots()[i];
        SCOPED_TRACE(slot.name);
        EXPECT_EQ(parameters[i].name, slot.name);
        EXPECT_EQ((intent.*slot.value)(), slot.initial);
    }
}

TEST(ConfigurationAppIntent, theHostReachesEachSlotByItsNameInTheIntentItHolds) {
    for (const Slot& slot : slots()) {
        SCOPED_TRACE(slot.name);
        const ConfigurationAppIntent original;
        ConfigurationAppIntent copy = original;
        copy.parameter(slot.name)->clearValue();

        EXPECT_FALSE((copy.*slot.value)().has_value());
        EXPECT_EQ((original.*slot.value)(), slot.initial);
        for (const Slot& other : slots()) {
            if (other.name != slot.name) {
                EXPECT_EQ((copy.*other.value)(), other.initial) << other.name;
            }
        }
    }
}

TEST(ConfigurationAppIntent, settersReplaceOrClearOneSlot) {
    ConfigurationAppIntent intent;
    intent.setBaseCurrency(CurrencyOption{"TRY", "TRY", "Turkish Lira"});
    intent.setTargetCurrency2(std::nullopt);
    intent.setTargetCurrency3(CurrencyOption::none());
    EXPECT_EQ(intent.baseCurrency(), (CurrencyOption{"TRY", "TRY", "Turkish Lira"}));
    EXPECT_EQ(intent.targetCurrency1(), (CurrencyOption{"EUR", "EUR", "Euro"}));
    EXPECT_FALSE(intent.targetCurrency2().has_value());
    EXPECT_EQ(intent.targetCurrency3(), CurrencyOption::none());
}

class ConfigurationAppIntentResolving : public ScriptedCurrencies {};

TEST_F(ConfigurationAppIntentResolving, aStoredIdentifierResolvesThroughTheCurrencyQuery) {
    script({{"Euro", "EUR", 0.9}, {"Turkish Lira", "TRY", 32.0}});
    ConfigurationAppIntent intent;

    auto resolved = intent.parameter("baseCurrency")->resolveValue("TRY");
    ASSERT_TRUE(resolved.ok());
    EXPECT_EQ(intent.baseCurrency(), (CurrencyOption{"TRY", "TRY", "Turkish Lira"}));

    // An identifier that the list does not hold leaves the slot empty.
    ASSERT_TRUE(intent.parameter("targetCurrency2")->resolveValue("GBP").ok());
    EXPECT_FALSE(intent.targetCurrency2().has_value());
}

}  // namespace
}  // namespace tallyra
