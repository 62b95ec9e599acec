#pragma once

// One key of the calculator keypad: the text that identifies it (reported when it is pressed and
// drawn when it has no symbol), its digit value, the system symbol drawn in place of the text, its
// two colours and whether it is one of the five operators. The 21 keys below are the only ones:
// there is no public constructor. Each is built once, on first use, on any thread; reading one
// gives a copy.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/Color.h"

namespace NuvKit {

class NuvKeyboardModel {
  public:
    static NuvKeyboardModel numDot();
    static NuvKeyboardModel num000();
    static NuvKeyboardModel num0();
    static NuvKeyboardModel num1();
    static NuvKeyboardModel num2();
    static NuvKeyboardModel num3();
    static NuvKeyboardModel num4();
    static NuvKeyboardModel num5();
    static NuvKeyboardModel num6();
    static NuvKeyboardModel num7();
    static NuvKeyboardModel num8();
    static NuvKeyboardModel num9();
    static NuvKeyboardModel keySat();
    static NuvKeyboardModel keyAc();
    static NuvKeyboardModel keyDelete();
    static NuvKeyboardModel keyDown();
    static NuvKeyboardModel opEquals();
    static NuvKeyboardModel opDivision();
    static NuvKeyboardModel opMultiplication();
    static NuvKeyboardModel opSubtraction();
    static NuvKeyboardModel opAddition();

    const std::string& name() const { return name_; }
    const std::optional<std::int64_t>& num() const { return num_; }
    const std::optional<std::string>& symbolName() const { return symbolName_; }
    const platform::ui::Color& bgColor() const { return bgColor_; }
    const platform::ui::Color& textColor() const { return textColor_; }
    bool isBasicOperator() const { return isBasicOperator_; }

    // All six fields equal; colours equal when they are the same colour.
    friend bool operator==(const NuvKeyboardModel& a, const NuvKeyboardModel& b);
    // The six fields in order; an optional gives a presence marker and, when present, its value.
    std::size_t hashValue() const;

  private:
    NuvKeyboardModel(std::string name, std::optional<std::int64_t> num,
                     std::optional<std::string> symbolName, platform::ui::Color bgColor,
                     platform::ui::Color textColor, bool isBasicOperator);

    std::string name_;
    std::optional<std::int64_t> num_;
    std::optional<std::string> symbolName_;
    platform::ui::Color bgColor_;
    platform::ui::Color textColor_;
    bool isBasicOperator_;
};

}  // namespace NuvKit

template <>
struct std::hash<NuvKit::NuvKeyboardModel> {
    std::size_t operator()(const NuvKit::NuvKeyboardModel& key) const { return key.hashValue(); }
};
