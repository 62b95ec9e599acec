/*
 * Defines the keypad's key values and the ready-made keys. Equality and hashValue cover the same
 * six fields, so two keys equal under == always hash alike. The presence of each optional is mixed
 * into the hash before its value. Each ready-made key is a function-local static built on its
 * first call and returned as a copy.
 */
#include "NuvKit/NuvKeyboardModel.h"

#include <cstdint>
#include <utility>

#include "NuvKit/Color.h"
#include "NuvKit/KeyboardKeys.h"
#include "platform/ui/HashMix.h"

namespace NuvKit {

namespace ui = platform::ui;

NuvKeyboardModel::NuvKeyboardModel(std::string name, std::optional<std::int64_t> num,
                                   std::optional<std::string> symbolName, ui::Color bgColor,
                                   ui::Color textColor, bool isBasicOperator)
    : name_(std::move(name)),
      num_(num),
      symbolName_(std::move(symbolName)),
      bgColor_(std::move(bgColor)),
      textColor_(std::move(textColor)),
      isBasicOperator_(isBasicOperator) {}

// Colours take part, so two keys with the same name but different colours are different keys.
bool operator==(const NuvKeyboardModel& a, const NuvKeyboardModel& b) {
    return a.name_ == b.name_ && a.num_ == b.num_ && a.symbolName_ == b.symbolName_ &&
           a.bgColor_ == b.bgColor_ && a.textColor_ == b.textColor_ &&
           a.isBasicOperator_ == b.isBasicOperator_;
}

std::size_t NuvKeyboardModel::hashValue() const {
    std::uint64_t hash = std::hash<std::string>{}(name_);
    // Mixing the presence flag first keeps a missing number apart from a present 0.
    ui::hashMix(hash, num_.has_value() ? 1 : 0);
    if (num_) {
        // A negative number is converted modulo 2^64, so each 64-bit value maps to a distinct
        // unsigned one.
        ui::hashMix(hash, static_cast<std::uint64_t>(*num_));
    }
    ui::hashMix(hash, symbolName_.has_value() ? 1 : 0);
    if (symbolName_) {
        ui::hashMix(hash, std::hash<std::string>{}(*symbolName_));
    }
    ui::hashMix(hash, std::hash<ui::Color>{}(bgColor_));
    ui::hashMix(hash, std::hash<ui::Color>{}(textColor_));
    ui::hashMix(hash, isBasicOperator_ ? 1 : 0);
    return hash;
}

// Digits draw their names in the text colour, the four function keys in the tint, the five
// operators in the sub colour; every key lies on the slave colour.
#define NUVKIT_KEY(constant, name, num, symbol, textColor, isOperator)                    \
    NuvKeyboardModel NuvKeyboardModel::constant() {                                       \
        static const NuvKeyboardModel key(std::string(name), num, symbol, Color::slave(), \
                                          textColor, isOperator);                         \
        return key;                                                                       \
    }

// The palette colours are copied in when each key is first made. "000" and "0" both carry the
// number 0 and differ only by name. keyDelete keeps the name "delete", which the keypad compares
// for its click, while drawing its symbol. keyDown is the key the keypad puts first when
// showHideButton is set. opEquals is marked as a basic operator, although
// KeyboardKeys::basicOperators leaves "=" out.
NUVKIT_KEY(numDot, KeyboardKeys::dot, std::nullopt, std::nullopt, Color::text(), false)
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
NUVKIT_KEY(keySat, KeyboardKeys::sat, std::nullopt, std::nullopt, Color::tint(), false)
NUVKIT_KEY(keyAc, KeyboardKeys::ac, std::nullopt, std::nullopt, Color::tint(), false)
NUVKIT_KEY(keyDelete, KeyboardKeys::delete_, std::nullopt, "delete.left", Color::tint(), false)
NUVKIT_KEY(keyDown, KeyboardKeys::down, std::nullopt, "keyboard.chevron.compact.down",
           Color::tint(), false)
NUVKIT_KEY(opEquals, KeyboardKeys::equals, std::nullopt, "equal", Color::sub(), true)
NUVKIT_KEY(opDivision, KeyboardKeys::division, std::nullopt, "divide", Color::sub(), true)
NUVKIT_KEY(opMultiplication, KeyboardKeys::multiplication, std::nullopt, "multiply", Color::sub(),
           true)
NUVKIT_KEY(opSubtraction, KeyboardKeys::subtraction, std::nullopt, "minus", Color::sub(), true)
NUVKIT_KEY(opAddition, KeyboardKeys::addition, std::nullopt, "plus", Color::sub(), true)

#undef NUVKIT_KEY

}  // namespace NuvKit
