// Arbitrary text as a hexadecimal colour, through both readers. The strict one gives either none or
// components inside 0...1 that print back to the same digits; the kit's lenient one always gives a
// colour inside 0...1, and one that agrees with the strict reader wherever that accepts the text.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "NuvKit/Color.h"
#include "platform/foundation/ColorValue.h"

namespace {

void requireInsideUnit(const platform::ColorValue& color) {
    for (const double component : {color.red, color.green, color.blue, color.alpha}) {
        if (!(component >= 0.0 && component <= 1.0)) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::ColorValue lenient = NuvKit::Color::hex(text).resolve();
    requireInsideUnit(lenient);

    const auto color = platform::ColorValue::fromHex(text);
    if (!color) {
        return 0;
    }
    requireInsideUnit(*color);
    char printed[16];
    std::snprintf(printed, sizeof printed, "%02x%02x%02x%02x",
                  static_cast<unsigned>(color->red * 255 + 0.5),
                  static_cast<unsigned>(color->green * 255 + 0.5),
                  static_cast<unsigned>(color->blue * 255 + 0.5),
                  static_cast<unsigned>(color->alpha * 255 + 0.5));
    const std::string_view digits = text.front() == '#' ? text.substr(1) : text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char a = static_cast<char>(std::tolower(static_cast<unsigned char>(digits[i])));
        if (a != printed[i]) {
            std::abort();
        }
    }
    // Six digits are RRGGBB to both; of eight, the lenient reader takes the first two as alpha.
    const bool agrees =
        digits.size() == 6
            ? lenient == *color
            : lenient == platform::ColorValue{color->green, color->blue, color->alpha, color->red};
    if (!agrees) {
        std::abort();
    }
    return 0;
}
