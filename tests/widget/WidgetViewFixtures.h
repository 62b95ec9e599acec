#pragma once

// Entries and lookups shared by the tests of the widget's views: entries built row by row, the
// widget laid out in its family's size, and its cards and texts found in the laid-out tree.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Views.h"
#include "platform/widgets/WidgetFamilySize.h"
#include "widget/ConversionData.h"
#include "widget/CurrencyOption.h"
#include "widget/SimpleEntry.h"
#include "widget/TickerWidgetView.h"

namespace tallyra::testing {

namespace ui = platform::ui;
using platform::WidgetFamily;

inline const ConversionData kEuro{"EUR", "Euro", 0.92};
inline const ConversionData kPound{"GBP", "British Pound", 0.79};
inline const ConversionData kYen{"JPY", "Japanese Yen", 145.3};
inline const ConversionData kNone{"NONE", "None", 0};
// The flag the widget shows beside "EUR": the regional indicators E and U.
inline const std::string kEuroFlag = "\U0001F1EA\U0001F1FA";

inline CurrencyOption usDollar() {
    return {"USD", "USD", "United States Dollar"};
}

// An entry with these rows and base currency (none: the slot holds no value).
inline SimpleEntry entryWith(std::vector<ConversionData> rows,
                             std::optional<CurrencyOption> base = usDollar()) {
    SimpleEntry entry;
    entry.date = std::chrono::system_clock::now();
    entry.configuration.setBaseCurrency(std::move(base));
    entry.conversionRates = std::move(rows);
    return entry;
}

inline ui::Environment environmentFor(WidgetFamily family) {
    ui::Environment environment;
    environment.widgetFamily = family;
    return environment;
}

inline ui::LaidOutView layOut(const SimpleEntry& entry, WidgetFamily family) {
    return ui::layoutView(TickerWidgetView(entry, family).body(), platform::displaySize(family),
                          environmentFor(family));
}

// The cards of the list layout: the views clipped to a shape, in order.
inline std::vector<const ui::LaidOutView*> cardsOf(const ui::LaidOutView& root) {
    return root.findAll([](const ui::LaidOutView& view) {
        return !view.layersOf(ui::Modifier::Kind::clipShape).empty();
    });
}

// The pointers point into the laid-out tree, which must outlive them.
std::vector<const ui::LaidOutView*> cardsOf(const ui::LaidOutView&& root) = delete;

// Every text shown in `root`, in order, empty ones too.
inline std::vector<const ui::LaidOutView*> textsOf(const ui::LaidOutView& root) {
    return root.findAll([](const ui::LaidOutView& view) { return view.text.has_value(); });
}

std::vector<const ui::LaidOutView*> textsOf(const ui::LaidOutView&& root) = delete;

inline std::vector<std::string> stringsOf(const ui::LaidOutView& root) {
    std::vector<std::string> strings;
    for (const ui::LaidOutView* text : textsOf(root)) {
        strings.push_back(text->text->string);
    }
    return strings;
}

inline const char* nameOf(WidgetFamily family) {
    return family == WidgetFamily::systemSmall ? "systemSmall" : "systemMedium";
}

inline constexpr WidgetFamily kFamilies[] = {WidgetFamily::systemSmall, WidgetFamily::systemMedium};

}  // namespace tallyra::testing
