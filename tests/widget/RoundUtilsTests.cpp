#include "widget/RoundUtils.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tallyra {
namespace {

struct FormatCase {
    double value;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.value << " -> " << c.expected;
}

class FormatNumber : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumber, givesTheRateText) {
    EXPECT_EQ(RoundUtils::formatNumber(GetParam().value), GetParam().expected);
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Table, FormatNumber,
    testing::Values(
        // Fraction digits by size, no trailing zeros.
        FormatCase{0.85, "0.85"}, FormatCase{32.5, "32.5"}, FormatCase{145.3, "145.3"},
        FormatCase{2, "2"}, FormatCase{0.123456, "0.1235"}, FormatCase{0, "0"},
        // No grouping separator and no fraction from 1000 on.
        FormatCase{1000, "1000"}, FormatCase{12345.678, "12346"},
        // Half to even.
        FormatCase{1234.5, "1234"}, FormatCase{1235.5, "1236"}, FormatCase{0.00005, "0"},
        FormatCase{0.00015, "0.0002"},
        // The branch is chosen before rounding.
        FormatCase{0.99996, "1"}, FormatCase{999.996, "1000"}, FormatCase{0.00001, "0"},
        // Every negative value keeps up to 4 fraction digits.
        FormatCase{-1234.567, "-1234.567"}, FormatCase{-0.5, "-0.5"},
        // Zero never carries a sign, even when it came from a negative value.
        FormatCase{-0.0, "0"}, FormatCase{-0.00001, "0"},
        // The locale's texts for the values that are not finite.
        FormatCase{std::numeric_limits<double>::quiet_NaN(), "NaN"}, FormatCase{kInfinity, "INF"},
        FormatCase{-kInfinity, "-INF"}),
    // Each case is named by its value: "0point85", "minus1234point567",
    // "5eminus05", "NaN", "infinity".
    [](const testing::TestParamInfo<FormatCase>& info) {
        const double value = info.param.value;
        if (std::isnan(value)) {
            return std::string("NaN");
        }
        if (std::isinf(value)) {
            return std::string(value < 0 ? "minusInfinity" : "infinity");
        }
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        std::string name;
        for (const char* c = digits; c != end; ++c) {
            name += *c == '-'   ? "minus"
                    : *c == '+' ? "plus"
                    : *c == '.' ? "point"
                                : std::string(1, *c);
        }
        return name;
    });

}  // namespace
}  // namespace tallyra
