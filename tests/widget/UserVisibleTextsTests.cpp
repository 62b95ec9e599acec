// The texts that a user reads in the widget gallery and on the widget's edit screen, in English as
// the main bundle gives them. This is the one place that pins them; other tests take them as keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widget/ConfigurationAppIntent.h"
#include "widget/CurrencyOption.h"
#include "widget/TickerWidget.h"

namespace tallyra {
namespace {

TEST(UserVisibleTexts, galleryAndEditScreenReadAsWritten) {
    const TickerWidget::Configuration widget = TickerWidget().body();
    const ConfigurationAppIntent intent;
    const auto parameters = intent.parameters();
    ASSERT_EQ(parameters.size(), 4u);

    struct Shown {
        const char* where;
        std::string text;
        std::string expected;
    };
    const std::vector<Shown> texts = {
        {"widget name", widget.displayName().resolve(), "Tallyra Widget"},
        {"widget description", widget.description(), "Track exchange rates for up to 3 currencies"},
        {"settings title", intent.title().resolve(), "Currency Converter"},
        {"base title", parameters[0].parameter->title().resolve(), "Base Currency"},
        {"base description", parameters[0].parameter->description().resolve(),
         "Select your base currency"},
        {"first target title", parameters[1].parameter->title().resolve(), "Target Currency 1"},
        {"first target description", parameters[1].parameter->description().resolve(),
         "Select currency to convert to"},
        {"second target title", parameters[2].parameter->title().resolve(), "Target Currency 2"},
        {"second target description", parameters[2].parameter->description().resolve(),
         "Select optional second currency to convert to"},
        {"third target title", parameters[3].parameter->title().resolve(), "Target Currency 3"},
        {"third target description", parameters[3].parameter->description().resolve(),
         "Select optional third currency to convert to"},
        {"kind of value", CurrencyOption::typeDisplayRepresentation().name.resolve(), "Currency"},
    };
    for (const Shown& shown : texts) {
        EXPECT_EQ(shown.text, shown.expected) << shown.where;
    }
}

}  // namespace
}  // namespace tallyra
