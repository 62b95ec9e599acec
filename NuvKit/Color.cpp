/*
 * Resolves the kit's nine palette colours by name from the main bundle and turns hexadecimal texts
 * into colours. Each palette accessor keeps a function-local static built through `named`, so the
 * bundle lookup is wrapped once and reused for every call. `hex` trims the text and reads its
 * leading hexadecimal number with `scanHex`. It then picks the channel layout from the trimmed
 * text's character count, not from how many digits were read.
 */
#include "NuvKit/Color.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Text.h"

namespace NuvKit {

namespace {

// The lookup reads the main bundle when a view is laid out.
platform::ui::Color named(const char* name) {
    // Nothing is looked up here: the name and the lookup are handed to the colour, which runs the
    // lookup later.
    return platform::ui::Color::asset(
        name, [](std::string_view asset) { return platform::Bundle::main().color(asset); });
}

// Gives the value of one hexadecimal digit in either case, or -1 for any other character; both
// uses in `scanHex` treat -1 as the place to stop.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads an unsigned hexadecimal number from the start, as a text scanner does: white space
// skipped, an optional "0x" or "0X", then digits as far as they go. Too many digits saturate; no
// digit at all gives 0.
std::uint64_t scanHex(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    const std::string_view prefix = text.substr(at, 2);
    // The prefix is skipped only when a digit follows it, so "0x" alone or "0xG" reads its "0" as
    // a digit, stops at "x" and gives 0.
    if ((prefix == "0x" || prefix == "0X") && at + 2 < text.size() && hexDigit(text[at + 2]) >= 0) {
        at += 2;
    }
    std::uint64_t value = 0;
    for (; at < text.size() && hexDigit(text[at]) >= 0; ++at) {
        // One more four-bit shift would overflow once the value exceeds max >> 4; from then on the
        // value stays at the maximum while the loop still consumes the remaining digits.
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) {
            value = std::numeric_limits<std::uint64_t>::max();
            continue;
        }
        value = (value << 4) | static_cast<std::uint64_t>(hexDigit(text[at]));
    }
    return value;
}

}  // namespace

// Made once each, on first use.
const platform::ui::Color& Color::main() {
    // A function-local static, so even concurrent first calls build it only once, as the language
    // guarantees.
    static const platform::ui::Color color = named("main");
    return color;
}

const platform::ui::Color& Color::slave() {
    static const platform::ui::Color color = named("slave");
    return color;
}

const platform::ui::Color& Color::text() {
    static const platform::ui::Color color = named("text");
    return color;
}

const platform::ui::Color& Color::textLight() {
    static const platform::ui::Color color = named("textLight");
    return color;
}

const platform::ui::Color& Color::textInverse() {
    static const platform::ui::Color color = named("textInverse");
    return color;
}

const platform::ui::Color& Color::tint() {
    static const platform::ui::Color color = named("tint");
    return color;
}

const platform::ui::Color& Color::line() {
    static const platform::ui::Color color = named("line");
    return color;
}

const platform::ui::Color& Color::shadowColor() {
    static const platform::ui::Color color = named("shadowColor");
    return color;
}

const platform::ui::Color& Color::sub() {
    static const platform::ui::Color color = named("sub");
    return color;
}

platform::ui::Color Color::hex(std::string_view text) {
    const std::string_view trimmed = platform::Text::trimmingNonAlphanumerics(text);
    const std::uint64_t v = scanHex(trimmed);
    std::uint64_t red = 1;
    std::uint64_t green = 1;
    std::uint64_t blue = 0;
    std::uint64_t alpha = 1;
    // The layout follows the trimmed text's character count, not the digits scanned. "GGG" counts
    // 3 but scans as 0, giving opaque black. "0xFFAA00" counts 8, so it is read alpha first with
    // alpha 0.
    switch (platform::Text::characterCount(trimmed)) {
        case 3:
            // Each short-form digit stands for a doubled digit, hence the factor 17: "FA0" gives
            // 15*17, 10*17, 0, that is 255, 170, 0.
            red = ((v >> 8) & 0xF) * 17;
            green = ((v >> 4) & 0xF) * 17;
            blue = (v & 0xF) * 17;
            alpha = 255;
            break;
        case 6:
            red = (v >> 16) & 0xFF;
            green = (v >> 8) & 0xFF;
            blue = v & 0xFF;
            alpha = 255;
            break;
        // "80FF0000" gives alpha 0x80 = 128, red 255, and green and blue 0.
        case 8:
            red = (v >> 16) & 0xFF;
            green = (v >> 8) & 0xFF;
            blue = v & 0xFF;
            alpha = (v >> 24) & 0xFF;
            break;
        default:
            break;
    }
    return platform::ui::Color(
        platform::ColorValue{static_cast<double>(red) / 255, static_cast<double>(green) / 255,
                             static_cast<double>(blue) / 255, static_cast<double>(alpha) / 255});
}

}  // namespace NuvKit
