#include "widget/Provider.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ScriptedCurrencies.h"

namespace tallyra {
namespace {

using namespace std::chrono;
using Row = std::tuple<std::string, std::string, double>;
using Rows = std::vector<Row>;

// What the test clock reads: 2026-12-12 12:00 UTC.
const system_clock::time_point kNoon = sys_days{2026y / December / 12} + 12h;

// Prices in US dollars chosen so that every quotient is exact.
std::vector<CurrencyModel> sampleList() {
    return {
        {"Alpha Dollar", "DUP", 2.0},
        {"Beta Dollar", "DUP", 4.0},
        {"British Pound", "GBP", 0.25},
        {"Euro", "EUR", 0.5},
        {"Japanese Yen", "JPY", 150.0},
        {"Negative", "NEG", -2.0},
        {"Not A Number", "NAN", std::numeric_limits<double>::quiet_NaN()},
        {"United States Dollar", "USD", 1.0},
        {"Zero", "ZRO", 0.0},
    };
}

CurrencyOption option(const std::string& code, const std::string& name) {
    return CurrencyOption{code, code, name};
}

Rows rowsOf(const SimpleEntry& entry) {
    Rows rows;
    for (const ConversionData& row : entry.conversionRates) {
        rows.emplace_back(row.symbol, row.name, row.rate);
    }
    return rows;
}

class ProviderTest : public ScriptedCurrencies {
  protected:
    void SetUp() override {
        ScriptedCurrencies::SetUp();
        Provider::setClockForTesting([] { return kNoon; });
    }
    void TearDown() override { Provider::setClockForTesting({}); }

    std::optional<SimpleEntry> snapshot(const ConfigurationAppIntent& configuration) {
        return awaitCompletion<SimpleEntry>([&](auto completion) {
            provider.snapshot(configuration, context, std::move(completion));
        });
    }
    std::optional<platform::Timeline<SimpleEntry>> timeline(
        const ConfigurationAppIntent& configuration) {
        return awaitCompletion<platform::Timeline<SimpleEntry>>([&](auto completion) {
            provider.timeline(configuration, context, std::move(completion));
        });
    }

    Provider provider;
    platform::TimelineProviderContext context;
};

TEST_F(ProviderTest, placeholderShowsTheSampleRowsWhateverTheConfiguration) {
    script(sampleList());
    ConfigurationAppIntent withoutBase;
    withoutBase.setBaseCurrency(std::nullopt);
    ConfigurationAppIntent other;
    other.setTargetCurrency2(option("USD", "United States Dollar"));
    const Rows sample = {
        {"EUR", "Euro", 0.85}, {"TRY", "Turkish Lira", 32.5}, {"JPY", "Japanese Yen", 145.3}};

    const std::size_t before = refreshes();
    for (const auto& list : {sampleList(), std::vector<CurrencyModel>{}}) {
        script(list);
        for (const auto& family :
             {platform::WidgetFamily::systemSmall, platform::WidgetFamily::systemMedium}) {
            context.family = family;
            const SimpleEntry entry = provider.placeholder(context);
            EXPECT_EQ(rowsOf(entry), sample);
            EXPECT_EQ(entry.date, kNoon);
            EXPECT_EQ(entry.configuration.targetCurrency2(), option("GBP", "Pound Sterling"));
        }
    }
    EXPECT_EQ(refreshes(), before);
}

TEST_F(ProviderTest, withoutABaseThereAreNoRowsAndOnlyTheTimelineRefreshes) {
    script({});
    ConfigurationAppIntent configuration;
    configuration.setBaseCurrency(std::nullopt);

    std::size_t before = refreshes();
    const auto entry = snapshot(configuration);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->conversionRates.empty());
    EXPECT_EQ(refreshes(), before);

    before = refreshes();
    const auto answer = timeline(configuration);
    ASSERT_TRUE(answer);
    EXPECT_EQ(refreshes(), before + 1);
    ASSERT_EQ(answer->entries.size(), 1u);
    const SimpleEntry& only = answer->entries.front();
    EXPECT_TRUE(only.conversionRates.empty());
    EXPECT_FALSE(only.configuration.baseCurrency().has_value());
    EXPECT_EQ(only.date, kNoon);
    EXPECT_EQ(answer->policy,
              platform::TimelineReloadPolicy::after(sys_days{2026y / December / 12} + 12h + 15min));
}

TEST_F(ProviderTest, rowsFollowTheTargetsInOrderSkippingEmptySlots) {
    script(sampleList());
    ConfigurationAppIntent configuration;
    configuration.setTargetCurrency1(option("JPY", "Japanese Yen"));
    configuration.setTargetCurrency2(std::nullopt);
    configuration.setTargetCurrency3(option("EUR", "Euro"));

    const auto entry = snapshot(configuration);
    ASSERT_TRUE(entry);
    EXPECT_EQ(rowsOf(*entry), (Rows{{"JPY", "Japanese Yen", 150.0}, {"EUR", "Euro", 0.5}}));
    EXPECT_EQ(entry->configuration.targetCurrency3(), option("EUR", "Euro"));
    EXPECT_FALSE(entry->configuration.targetCurrency2().has_value());
}

TEST_F(ProviderTest, rowsNameTheOptionNotTheListedRecord) {
    script(sampleList());
    const auto answer = timeline(ConfigurationAppIntent());
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->entries.size(), 1u);
    // The list calls GBP "British Pound"; the row keeps the configuration's name.
    EXPECT_EQ(rowsOf(answer->entries.front()), (Rows{{"EUR", "Euro", 0.5},
                                                     {"GBP", "Pound Sterling", 0.25},
                                                     {"JPY", "Japanese Yen", 150.0}}));
}

TEST_F(ProviderTest, anEmptyListGivesZeroRowsAndARefreshPerRate) {
    script({});
    const ConfigurationAppIntent configuration;
    const Rows zeros = {
        {"EUR", "Euro", 0.0}, {"GBP", "Pound Sterling", 0.0}, {"JPY", "Japanese Yen", 0.0}};

    std::size_t before = refreshes();
    const auto entry = snapshot(configuration);
    ASSERT_TRUE(entry);
    EXPECT_EQ(rowsOf(*entry), zeros);
    EXPECT_EQ(refreshes(), before + 3);

    before = refreshes();
    const auto answer = timeline(configuration);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->entries.size(), 1u);
    EXPECT_EQ(rowsOf(answer->entries.front()), zeros);
    EXPECT_EQ(refreshes(), before + 4);
}

TEST_F(ProviderTest, theNoneTargetHasARowThatTheViewsDoNotShow) {
    script(sampleList());
    ConfigurationAppIntent configuration;
    configuration.setTargetCurrency1(CurrencyOption::none());
    configuration.setTargetCurrency2(option("EUR", "Euro"));
    configuration.setTargetCurrency3(std::nullopt);

    const auto entry = snapshot(configuration);
    ASSERT_TRUE(entry);
    EXPECT_EQ(rowsOf(*entry), (Rows{{"NONE", "None", 0.0}, {"EUR", "Euro", 0.5}}));
    const auto visible = entry->visibleRates();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible.front().symbol, "EUR");
}

// The clock, once read, gives the list new prices: rates read after the date would show them, and
// the entry would claim a time before its numbers.
TEST_F(ProviderTest, theEntryIsDatedAfterItsRates) {
    script(sampleList());
    Provider::setClockForTesting([] {
        script({{"Euro", "EUR", 0.8},
                {"Japanese Yen", "JPY", 140.0},
                {"Pound", "GBP", 0.7},
                {"United States Dollar", "USD", 1.0}});
        return kNoon;
    });
    const auto entry = snapshot(ConfigurationAppIntent());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->date, kNoon);
    EXPECT_EQ(rowsOf(*entry), (Rows{{"EUR", "Euro", 0.5},
                                    {"GBP", "Pound Sterling", 0.25},
                                    {"JPY", "Japanese Yen", 150.0}}));
}

TEST_F(ProviderTest, rateDividesTheTargetPriceByAPositiveBasePrice) {
    script(sampleList());
    struct Case {
        std::string from;
        std::string to;
        double rate;
    };
    const std::vector<Case> cases = {
        {"USD", "EUR", 0.5},
        {"EUR", "USD", 2.0},
        {"USD", "USD", 1.0},
        {"GBP", "JPY", 600.0},
        // The first of two records with one code counts.
        {"USD", "DUP", 2.0},
        {"DUP", "USD", 0.5},
        // A base price not above zero gives no rate.
        {"ZRO", "USD", 0.0},
        {"NEG", "USD", 0.0},
        {"NAN", "USD", 0.0},
        // The target's price is taken as it is.
        {"USD", "NEG", -2.0},
        {"USD", "ZRO", 0.0},
        // Codes the list lacks, the empty slot among them, and codes in another case.
        {"XYZ", "USD", 0.0},
        {"USD", "XYZ", 0.0},
        {"USD", "NONE", 0.0},
        {"NONE", "USD", 0.0},
        {"usd", "EUR", 0.0},
        {"", "", 0.0},
    };
    const std::size_t before = refreshes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        EXPECT_EQ(Provider::rate(c.from, c.to), c.rate);
    }
    EXPECT_EQ(refreshes(), before);
}

TEST_F(ProviderTest, rateOnAnEmptyListStartsARefreshAndGivesZero) {
    script({});
    const std::size_t before = refreshes();
    EXPECT_EQ(Provider::rate("USD", "EUR"), 0.0);
    EXPECT_EQ(refreshes(), before + 1);
}

}  // namespace
}  // namespace tallyra
