// Text measurement: the measurer sets each text on one Pango layout after another and remembers
// what it measured, and what it answers must not depend on what it measured before.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TextMeasurer.h"

namespace platform::ui {
namespace {

struct Ask {
    const char* name;
    std::string string;
    double fontSize;
    FontWeight weight;
    std::optional<int> lineLimit;
    double minimumScaleFactor;
    std::optional<double> width;
    std::optional<double> height;
};

// Each way a text can be set: natural, shrunk, truncated on one line or after two, wrapped, a
// newline kept to one line, empty.
const std::vector<Ask>& asks() {
    static const std::vector<Ask> all = {
        {"natural", "0.92", 50, FontWeight::bold, 1, 1, std::nullopt, std::nullopt},
        {"shrunk to the width", "12345678.91", 50, FontWeight::bold, 1, 0.5, 150, std::nullopt},
        {"truncated on one line", "Indonesian Rupiah with a long name", 12, FontWeight::regular, 1,
         1, 60, std::nullopt},
        {"truncated after two lines", "one two three four five six seven eight nine ten", 17,
         FontWeight::regular, 2, 1, 80, std::nullopt},
        {"wrapped at the width", "one two three four five six seven eight nine ten", 17,
         FontWeight::regular, std::nullopt, 1, 80, std::nullopt},
        {"shrunk to the height", "0.92", 50, FontWeight::bold, 1, 0.5, 300, 40},
        {"a newline on one line", "first\nsecond", 17, FontWeight::light, 1, 1, 300, std::nullopt},
        {"a flag and a code", "\U0001F1EA\U0001F1FAEUR", 16, FontWeight::semibold, std::nullopt, 1,
         67, std::nullopt},
        {"empty", "", 17, FontWeight::regular, 1, 1, 100, std::nullopt},
        {"no room at all", "USD", 7, FontWeight::light, 1, 0.3, 0, 0},
    };
    return all;
}

TextMeasurer::Fit fitOf(TextMeasurer& measurer, const Ask& ask) {
    return measurer.fit(ask.string, ask.fontSize, ask.weight, ask.lineLimit, ask.minimumScaleFactor,
                        ask.width, ask.height);
}

void expectSame(const TextMeasurer::Fit& actual, const TextMeasurer::Fit& expected) {
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.fontSize, expected.fontSize);
    EXPECT_EQ(actual.truncated, expected.truncated);
    EXPECT_EQ(actual.lineCount, expected.lineCount);
    EXPECT_EQ(actual.setting.string, expected.setting.string);
    EXPECT_EQ(actual.setting.fontSize, expected.setting.fontSize);
    EXPECT_EQ(actual.setting.weight, expected.setting.weight);
    EXPECT_EQ(actual.setting.lineLimit, expected.setting.lineLimit);
    EXPECT_EQ(actual.setting.width, expected.setting.width);
    EXPECT_EQ(actual.setting.ellipsize, expected.setting.ellipsize);
}

// What a measurer that has measured nothing else answers.
std::vector<TextMeasurer::Fit> freshFits() {
    std::vector<TextMeasurer::Fit> fits;
    for (const Ask& ask : asks()) {
        TextMeasurer fresh;
        fits.push_back(fitOf(fresh, ask));
    }
    return fits;
}

TEST(TextMeasurer, answersTheSameWhateverItMeasuredBefore) {
    const std::vector<TextMeasurer::Fit> expected = freshFits();
    // An ellipsis, a wrap width or a line limit left over from the text before would show.
    TextMeasurer forwards;
    TextMeasurer backwards;
    for (std::size_t i = 0; i < asks().size(); ++i) {
        SCOPED_TRACE(asks()[i].name);
        expectSame(fitOf(forwards, asks()[i]), expected[i]);
    }
    for (std::size_t i = asks().size(); i-- > 0;) {
        SCOPED_TRACE(asks()[i].name);
        expectSame(fitOf(backwards, asks()[i]), expected[i]);
        // Asked again, from what it remembers.
        expectSame(fitOf(backwards, asks()[i]), expected[i]);
    }
    // The shrunk size is one that fits, and the truncated text keeps within its width.
    EXPECT_LT(expected[1].fontSize, 50);
    EXPECT_GE(expected[1].fontSize, 25);
    EXPECT_LE(expected[1].width, 150);
    EXPECT_TRUE(expected[2].truncated);
    EXPECT_EQ(expected[3].lineCount, 2);
    EXPECT_TRUE(expected[3].truncated);
    EXPECT_GT(expected[4].lineCount, 2);
    EXPECT_FALSE(expected[4].truncated);
    EXPECT_EQ(expected[6].lineCount, 1);
}

// Each weight reaches the font: Inter draws every heavier weight a little wider, so the same text
// set in each weight, lightest to heaviest, grows with each step.
TEST(TextMeasurer, eachHeavierWeightSetsTheSameTextWider) {
    const FontWeight lightestFirst[] = {
        FontWeight::ultraLight, FontWeight::thin,   FontWeight::light,
        FontWeight::regular,    FontWeight::medium, FontWeight::semibold,
        FontWeight::bold,       FontWeight::heavy,  FontWeight::black,
    };
    TextMeasurer measurer;
    double previous = 0;
    for (const FontWeight weight : lightestFirst) {
        SCOPED_TRACE(static_cast<int>(weight));
        const double width = measurer.fit("Tallyra 0.92 EUR", 17, weight, 1, 1, std::nullopt).width;
        EXPECT_GT(width, previous);
        previous = width;
    }
}

TEST(TextMeasurer, answersTheSameAfterForgettingWhatItMeasured) {
    const std::vector<TextMeasurer::Fit> expected = freshFits();
    TextMeasurer measurer;
    for (const Ask& ask : asks()) {
        fitOf(measurer, ask);
    }
    // Far more texts than it keeps: it forgets and starts again, more than once.
    for (int i = 0; i < 3000; ++i) {
        measurer.fit("rate " + std::to_string(i), 18, FontWeight::bold, 1, 0.8, 40);
    }
    for (std::size_t i = 0; i < asks().size(); ++i) {
        SCOPED_TRACE(asks()[i].name);
        expectSame(fitOf(measurer, asks()[i]), expected[i]);
    }
}

}  // namespace
}  // namespace platform::ui
