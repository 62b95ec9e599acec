// The widget's views: which layout an entry takes, what each layout shows, and where layout puts
// it.
#include "widget/TickerWidgetView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/widget/WidgetViewFixtures.h"
#include "widget/CurrencyFlags.h"
#include "widget/Provider.h"

namespace tallyra {
namespace {

using namespace tallyra::testing;

const std::string kEuroLabel = kEuroFlag + "EUR";

// Sets TZ for one test and puts the old value back.
class TimeZoneOverride {
  public:
    explicit TimeZoneOverride(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            saved_ = old;
        }
        ::setenv("TZ", zone, 1);
    }
    ~TimeZoneOverride() {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
    }
    TimeZoneOverride(const TimeZoneOverride&) = delete;
    TimeZoneOverride& operator=(const TimeZoneOverride&) = delete;

  private:
    std::optional<std::string> saved_;
};

TEST(TickerWidgetView, visibleRowCountChoosesTheLayout) {
    struct Case {
        const char* name;
        SimpleEntry entry;
        bool single;
        std::size_t cards;
    };
    const Case cases[] = {
        {"no rows, no base currency", entryWith({}, std::nullopt), false, 0},
        {"every target NONE", entryWith({kNone, kNone, kNone}), false, 0},
        {"one target in the first slot", entryWith({kEuro, kNone, kNone}), true, 0},
        {"one target in the second slot", entryWith({kNone, kEuro, kNone}), true, 0},
        {"one target in the third slot", entryWith({kNone, kNone, kEuro}), true, 0},
        {"two targets around NONE", entryWith({kEuro, kNone, kPound}), false, 2},
        {"three targets", entryWith({kEuro, kPound, kYen}), false, 3},
    };
    for (const Case& c : cases) {
        for (const WidgetFamily family : kFamilies) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(family));
            EXPECT_EQ(TickerWidgetView::usesSingleRateLayout(c.entry), c.single);
            const ui::LaidOutView root = layOut(c.entry, family);
            EXPECT_EQ(cardsOf(root).size(), c.cards);
            if (c.single) {
                // The header's code in bold title2, the footer's brand word.
                const ui::LaidOutView* code = root.findText("EUR");
                ASSERT_NE(code, nullptr);
                EXPECT_EQ(code->text->fontSize, 22);
                EXPECT_EQ(code->text->weight, ui::FontWeight::bold);
                EXPECT_NE(root.findText("Tallyra"), nullptr);
            } else if (c.cards == 0) {
                // Only the gradient is left.
                EXPECT_TRUE(textsOf(root).empty());
            } else {
                EXPECT_EQ(root.findText("Tallyra"), nullptr);
            }
        }
    }
}

TEST(TickerWidgetView, placeholderEntryShowsThreeCardsEachWithTheBaseCode) {
    const SimpleEntry placeholder = Provider().placeholder({});
    for (const WidgetFamily family : kFamilies) {
        SCOPED_TRACE(nameOf(family));
        const ui::LaidOutView root = layOut(placeholder, family);
        const auto cards = cardsOf(root);
        ASSERT_EQ(cards.size(), 3u);
        const char* labels[] = {"\U0001F1EA\U0001F1FAEUR", "\U0001F1F9\U0001F1F7TRY",
                                "\U0001F1EF\U0001F1F5JPY"};
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const auto strings = stringsOf(*cards[i]);
            EXPECT_EQ(strings.at(0), labels[i]);
            EXPECT_EQ(strings.back(), "USD");
        }
    }
}

TEST(TickerWidgetView, emptySlotBetweenTwoCardsLeavesOnlyTheNormalSpacing) {
    for (const WidgetFamily family : kFamilies) {
        SCOPED_TRACE(nameOf(family));
        const ui::LaidOutView withGapRoot = layOut(entryWith({kEuro, kNone, kPound}), family);
        const auto withGap = cardsOf(withGapRoot);
        const ui::LaidOutView withoutRoot = layOut(entryWith({kEuro, kPound}), family);
        const auto without = cardsOf(withoutRoot);
        ASSERT_EQ(withGap.size(), 2u);
        ASSERT_EQ(without.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(withGap[i]->frame, without[i]->frame);
        }
        const double spacing = family == WidgetFamily::systemSmall ? 6 : 10;
        EXPECT_DOUBLE_EQ(withGap[1]->frame.y - withGap[0]->frame.maxY(), spacing);
    }
}

TEST(TickerWidgetView, listPaddingAndCardSpacingFollowTheFamily) {
    struct Case {
        WidgetFamily family;
        double padding;
        double spacing;
    };
    const Case cases[] = {{WidgetFamily::systemSmall, 6, 6}, {WidgetFamily::systemMedium, 12, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.family));
        const ui::Size widget = platform::displaySize(c.family);
        const ui::LaidOutView root = layOut(Provider().placeholder({}), c.family);
        const auto cards = cardsOf(root);
        ASSERT_EQ(cards.size(), 3u);
        for (const ui::LaidOutView* card : cards) {
            EXPECT_DOUBLE_EQ(card->frame.x, c.padding);
            EXPECT_DOUBLE_EQ(card->frame.maxX(), widget.width - c.padding);
        }
        EXPECT_DOUBLE_EQ(cards[1]->frame.y - cards[0]->frame.maxY(), c.spacing);
        EXPECT_DOUBLE_EQ(cards[2]->frame.y - cards[1]->frame.maxY(), c.spacing);
        // Three cards fit inside the list's padding, even in the small widget.
        EXPECT_GE(cards[0]->frame.y, c.padding - 1e-6);
        EXPECT_LE(cards[2]->frame.maxY(), widget.height - c.padding + 1e-6);
    }
}

TEST(TickerWidgetView, cardValuesStackInSmallAndSitSideBySideInMedium) {
    struct Case {
        WidgetFamily family;
        double labelSize;
        double rateSize;
        double baseSize;
    };
    const Case cases[] = {{WidgetFamily::systemSmall, 16, 18, 7},
                          {WidgetFamily::systemMedium, 18, 20, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.family));
        const ui::LaidOutView root = layOut(entryWith({kEuro, kPound}), c.family);
        const auto cards = cardsOf(root);
        ASSERT_EQ(cards.size(), 2u);
        const ui::LaidOutView* label = cards[0]->findText(kEuroLabel);
        const ui::LaidOutView* rate = cards[0]->findText("0.92");
        const ui::LaidOutView* base = cards[0]->findText("USD");
        ASSERT_TRUE(label && rate && base);
        EXPECT_EQ(label->text->fontSize, c.labelSize);
        EXPECT_EQ(label->text->weight, ui::FontWeight::semibold);
        EXPECT_EQ(rate->text->fontSize, c.rateSize);
        EXPECT_EQ(rate->text->weight, ui::FontWeight::bold);
        EXPECT_EQ(base->text->fontSize, c.baseSize);
        EXPECT_EQ(base->text->weight, ui::FontWeight::light);
        if (c.family == WidgetFamily::systemSmall) {
            EXPECT_GE(base->frame.y, rate->frame.maxY());
            EXPECT_DOUBLE_EQ(base->frame.maxX(), rate->frame.maxX());
        } else {
            EXPECT_DOUBLE_EQ(base->frame.x - rate->frame.maxX(), 2);
            EXPECT_NEAR(base->frame.midY(), rate->frame.midY(), 0.01);
        }
        // The label opens the card and the values close it, inside its 8-point padding.
        EXPECT_DOUBLE_EQ(label->frame.x, cards[0]->frame.x + 8);
        EXPECT_DOUBLE_EQ(std::max(rate->frame.maxX(), base->frame.maxX()),
                         cards[0]->frame.maxX() - 8);
    }
}

TEST(TickerWidgetView, codeWithoutFlagShowsAnEmptyFlagOrTheCodeAlone) {
    const ConversionData gold{"XAU", "Gold Ounce", 0.0005};
    ASSERT_TRUE(flagFor(gold.symbol).empty());
    for (const WidgetFamily family : kFamilies) {
        SCOPED_TRACE(nameOf(family));
        const ui::LaidOutView single = layOut(entryWith({gold}), family);
        const auto flags = single.findAll(
            [](const ui::LaidOutView& view) { return view.text && view.text->fontSize == 34; });
        ASSERT_EQ(flags.size(), 1u);
        EXPECT_EQ(flags[0]->text->string, "");

        const ui::LaidOutView root = layOut(entryWith({gold, kEuro}), family);
        const auto cards = cardsOf(root);
        ASSERT_EQ(cards.size(), 2u);
        EXPECT_EQ(stringsOf(*cards[0]).at(0), "XAU");
        EXPECT_EQ(stringsOf(*cards[1]).at(0), kEuroLabel);
    }
}

TEST(TickerWidgetView, zeroRateIsDrawnAsZero) {
    const ConversionData unknown{"EUR", "Euro", 0};
    for (const WidgetFamily family : kFamilies) {
        SCOPED_TRACE(nameOf(family));
        const ui::LaidOutView single = layOut(entryWith({unknown}), family);
        const ui::LaidOutView* large = single.findText("0");
        ASSERT_NE(large, nullptr);
        EXPECT_GE(large->text->fontSize, 25);

        const ui::LaidOutView root = layOut(entryWith({unknown, kPound}), family);
        const auto cards = cardsOf(root);
        ASSERT_EQ(cards.size(), 2u);
        EXPECT_NE(cards[0]->findText("0"), nullptr);
    }
}

TEST(TickerWidgetView, noBaseCurrencyRemovesTheBaseCode) {
    struct Case {
        const char* name;
        std::vector<ConversionData> rows;
    };
    const Case cases[] = {{"single rate", {kEuro}}, {"list", {kEuro, kPound}}};
    for (const Case& c : cases) {
        for (const WidgetFamily family : kFamilies) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(family));
            EXPECT_NE(layOut(entryWith(c.rows), family).findText("USD"), nullptr);
            const ui::LaidOutView root = layOut(entryWith(c.rows, std::nullopt), family);
            EXPECT_EQ(root.findText("USD"), nullptr);
            // Nothing is left in its place, not even an empty text.
            EXPECT_EQ(root.findText(""), nullptr);
            EXPECT_NE(root.findText("0.92"), nullptr);
        }
    }
}

TEST(TickerWidgetView, updatedLineShowsTheEntryTimeInTheDeviceTimeZone) {
    using namespace std::chrono;
    struct Case {
        const char* zone;
        sys_seconds date;
    };
    const sys_days day = 2026y / December / 12;
    const Case cases[] = {
        {"UTC", day + 9h + 5min},
        {"Asia/Tokyo", day + 5min},
        {"America/New_York", day + 14h + 5min},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        TimeZoneOverride zone(c.zone);
        SimpleEntry entry = entryWith({kEuro});
        entry.date = c.date;
        EXPECT_EQ(TickerWidgetView::timeText(entry), "09:05");

        // The line is the table's "Updated: %@" with the time as its argument.
        const ui::View body = TickerWidgetView(entry, WidgetFamily::systemSmall).body();
        std::optional<ui::LocalizedKey> key;
        body.walk([&key](const ui::View& view) {
            if (const ui::LocalizedKey* found = view.node().localizedKey();
                found != nullptr && found->key == "Updated: %@") {
                key = *found;
            }
        });
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->arguments, std::vector<std::string>{"09:05"});
        EXPECT_NE(layOut(entry, WidgetFamily::systemSmall).findText("Updated: 09:05"), nullptr);
    }
}

TEST(TickerWidgetView, singleRateLayoutFitsTheWidgetByShrinkingItsTexts) {
    struct Case {
        ConversionData row;
        const char* rateText;
    };
    const Case cases[] = {
        {kEuro, "0.92"},
        {{"BAM", "Bosnia-Herzegovina Convertible Mark", 1.79}, "1.79"},
        {{"IDR", "Indonesian Rupiah", 12346}, "12346"},
        {{"XAU", "Gold Ounce", 0.0067}, "0.0067"},
    };
    for (const auto& [row, rateText] : cases) {
        for (const WidgetFamily family : kFamilies) {
            SCOPED_TRACE(row.symbol + ", " + nameOf(family));
            const ui::Size widget = platform::displaySize(family);
            const ui::LaidOutView root = layOut(entryWith({row}), family);
            for (const ui::LaidOutView* text : textsOf(root)) {
                EXPECT_GE(text->frame.minY(), 0) << text->text->string;
                EXPECT_LE(text->frame.maxY(), widget.height + 1e-6) << text->text->string;
            }
            const ui::LaidOutView* rate = root.findText(rateText);
            ASSERT_NE(rate, nullptr);
            EXPECT_LT(rate->text->fontSize, 50);
            EXPECT_GE(rate->text->fontSize, 25);
            EXPECT_FALSE(rate->text->truncated);
            // The footer keeps its 6 points above the bottom edge.
            const ui::LaidOutView* brand = root.findText("Tallyra");
            ASSERT_NE(brand, nullptr);
            EXPECT_LE(brand->frame.maxY(), widget.height - 6 + 1e-6);
        }
    }
}

TEST(TickerWidgetView, headerSpacerPushesTheFlagToTheTrailingEdge) {
    for (const WidgetFamily family : kFamilies) {
        SCOPED_TRACE(nameOf(family));
        const ui::LaidOutView root = layOut(entryWith({kEuro}), family);
        const ui::LaidOutView* code = root.findText("EUR");
        const ui::LaidOutView* flag = root.findText(kEuroFlag);
        ASSERT_TRUE(code && flag);
        EXPECT_DOUBLE_EQ(code->frame.x, ui::defaultPadding);
        EXPECT_DOUBLE_EQ(flag->frame.maxX(),
                         platform::displaySize(family).width - ui::defaultPadding);
        EXPECT_DOUBLE_EQ(code->frame.y, ui::defaultPadding);
    }
}

TEST(TickerWidgetView, longNameShrinksToItsMinimumScaleBeforeItIsCut) {
    const ConversionData row{"BAM", "Bosnia-Herzegovina Convertible Mark", 1.79};
    struct Case {
        WidgetFamily family;
        bool truncated;
    };
    const Case cases[] = {{WidgetFamily::systemSmall, true}, {WidgetFamily::systemMedium, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.family));
        const ui::LaidOutView root = layOut(entryWith({row}), c.family);
        const ui::LaidOutView* name = root.findText(row.name);
        ASSERT_NE(name, nullptr);
        EXPECT_DOUBLE_EQ(name->text->fontSize, 12 * 0.8);
        EXPECT_EQ(name->text->truncated, c.truncated);
        EXPECT_EQ(name->text->lineCount, 1);
        // Cut or not, it stays clear of the flag.
        EXPECT_LE(name->frame.maxX(), root.findText("\U0001F1E7\U0001F1E6")->frame.x);
    }
}

}  // namespace
}  // namespace tallyra
