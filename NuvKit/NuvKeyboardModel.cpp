#include "NuvKit/NuvKeyboardModel.h"

#include <bit>
#include <utility>

#include "NuvKit/Color.h"

namespace NuvKit {

namespace ui = platform::ui;

namespace {

void combine(std::size_t& hash, std::size_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
}

std::size_t hashOf(const ui::Color& color) {
    std::size_t hash = std::hash<std::string>{}(color.name());
    combine(hash, static_cast<std::size_t>(color.source()));
    const platform::ColorValue value = color.source() == ui::Color::Source::asset
                                           ? platform::ColorValue{0, 0, 0, 0}
                                           : color.resolve();
    for (const double channel :
         {value.red, value.green, value.blue, value.alpha, color.opacityFactor()}) {
        combine(hash, std::bit_cast<std::uint64_t>(channel + 0.0));
    }
    return hash;
}

}  // namespace

NuvKeyboardModel::NuvKeyboardModel(std::string name, std::optional<std::int64_t> num,
                                   std::optional<std::string> symbolName, ui::Color bgColor,
                                   ui::Color textColor, bool isBasicOperator)
    : name_(std::move(name)),
      num_(num),
      symbolName_(std::move(symbolName)),
      bgColor_(std::move(bgColor)),
      textColor_(std::move(textColor)),
      isBasicOperator_(isBasicOperator) {}

bool operator==(const NuvKeyboardModel& a, const NuvKeyboardModel& b) {
    return a.name_ == b.name_ && a.num_ == b.num_ && a.symbolName_ == b.symbolName_ &&
           a.bgColor_ == b.bgColor_ && a.textColor_ == b.textColor_ &&
           a.isBasicOperator_ == b.isBasicOperator_;
}

std::size_t NuvKeyboardModel::hashValue() const {
    std::size_t hash = std::hash<std::string>{}(name_);
    combine(hash, num_.has_value() ? 1 : 0);
    if (num_) {
        combine(hash, std::hash<std::int64_t>{}(*num_));
    }
    combine(hash, symbolName_.has_value() ? 1 : 0);
    if (symbolName_) {
        combine(hash, std::hash<std::string>{}(*symbolName_));
    }
    combine(hash, hashOf(bgColor_));
    combine(hash, hashOf(textColor_));
    combine(hash, isBasicOperator_ ? 1 : 0);
    return hash;
}

// Digits draw their names in the text colour, the four function keys in the tint, the five
// operators in the sub colour; every key lies on the slave colour.
#define NUVKIT_KEY(constant, name, num, symbol, textColor, isOperator)                  \
    NuvKeyboardModel NuvKeyboardModel::constant() {                                     \
        static const NuvKeyboardModel key(name, num, symbol, Color::slave(), textColor, \
                                          isOperator);                                  \
        return key;                                                                     \
    }

NUVKIT_KEY(numDot, "\u00B7", std::nullopt, std::nullopt, Color::text(), false)
NUVKIT_KEY(num000, "000", 0, std::nullopt, Color::text(), false)
NUVKIT_KEY(num0, "0", 0, std::nullopt, Color::text(), false)
NUVKIT_KEY(num1, "1", 1, std::nullopt, Color::text(), false)
NUVKIT_KEY(num2, "2", 2, std::nullopt, Color::text(), false)
NUVKIT_KEY(num3, "3", 3, std::nullopt, Color::text(), false)
NUVKIT_KEY(num4, "4", 4, std::nullopt, Color::text(), false)
NUVKIT_KEY(num5, "5", 5, std::nullopt, Color::text(), false)
NUVKIT_KEY(num6, "6", 6, std::nullopt, Color::text(), false)
NUVKIT_KEY(num7, "7", 7, std::nullopt, Color::text(), false)
NUVKIT_KEY(num8, "8", 8, std::nullopt, Color::text(), false)
NUVKIT_KEY(num9, "9", 9, std::nullopt, Color::text(), false)
NUVKIT_KEY(keySat, "Sat", std::nullopt, std::nullopt, Color::tint(), false)
NUVKIT_KEY(keyAc, "AC", std::nullopt, std::nullopt, Color::tint(), false)
NUVKIT_KEY(keyDelete, "delete", std::nullopt, "delete.left", Color::tint(), false)
NUVKIT_KEY(keyDown, "down", std::nullopt, "keyboard.chevron.compact.down", Color::tint(), false)
NUVKIT_KEY(opEquals, "=", std::nullopt, "equal", Color::sub(), true)
NUVKIT_KEY(opDivision, "\u00F7", std::nullopt, "divide", Color::sub(), true)
NUVKIT_KEY(opMultiplication, "\u00D7", std::nullopt, "multiply", Color::sub(), true)
NUVKIT_KEY(opSubtraction, "-", std::nullopt, "minus", Color::sub(), true)
NUVKIT_KEY(opAddition, "+", std::nullopt, "plus", Color::sub(), true)

#undef NUVKIT_KEY

}  // namespace NuvKit
