#pragma once

// The names of the keypad's keys, for a host to compare the texts it receives against, and the four
// basic operators. Constants; any thread.

#include <string>
#include <string_view>
#include <vector>

namespace NuvKit {

struct KeyboardKeys {
    KeyboardKeys() = delete;

    static constexpr std::string_view dot = "\u00B7";
    static constexpr std::string_view ac = "AC";
    static constexpr std::string_view sat = "Sat";
    // `delete` is a word of the language; the key's name is "delete".
    static constexpr std::string_view delete_ = "delete";
    static constexpr std::string_view down = "down";
    static constexpr std::string_view addition = "+";
    static constexpr std::string_view subtraction = "-";
    static constexpr std::string_view division = "\u00F7";
    static constexpr std::string_view multiplication = "\u00D7";
    static constexpr std::string_view equals = "=";

    // "+", "-", "÷", "×", in that order: no "=".
    static const std::vector<std::string>& basicOperators() {
        static const std::vector<std::string> operators{
            std::string(addition), std::string(subtraction), std::string(division),
            std::string(multiplication)};
        return operators;
    }
};

}  // namespace NuvKit
