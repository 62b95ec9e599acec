// The keypad's keys and the names a host compares against.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "NuvKit/KeyboardKeys.h"
#include "NuvKit/NuvKeyboardModel.h"

namespace NuvKit {
namespace {

// One expected row per key: the factory that makes it, the name it reports, its digit value
// (nullopt for non-digits), its symbol name (nullopt when the face is drawn as text), the name of
// its text colour, and whether it counts as a basic operator.
struct Row {
    // Points at a static factory, so every call yields a fresh key; comparing two calls of the
    // same factory checks equality by value, not identity.
    NuvKeyboardModel (*key)();
    const char* name;
    // Both "000" and "0" carry 0 here, so num alone cannot tell them apart; only the name and the
    // other fields do.
    std::optional<std::int64_t> num;
    std::optional<std::string> symbol;
    const char* textColor;
    bool isBasicOperator;
};

// Built once on first call and shared by every test in this file; rows come back by reference, so
// row addresses are stable and can be compared.
const std::vector<Row>& table() {
    static const std::vector<Row> rows{
        {&NuvKeyboardModel::numDot, "\xC2\xB7", std::nullopt, std::nullopt, "text", false},
        {&NuvKeyboardModel::num000, "000", 0, std::nullopt, "text", false},
        {&NuvKeyboardModel::num0, "0", 0, std::nullopt, "text", false},
        {&NuvKeyboardModel::num1, "1", 1, std::nullopt, "text", false},
        {&NuvKeyboardModel::num2, "2", 2, std::nullopt, "text", false},
        {&NuvKeyboardModel::num3, "3", 3, std::nullopt, "text", false},
        {&NuvKeyboardModel::num4, "4", 4, std::nullopt, "text", false},
        {&NuvKeyboardModel::num5, "5", 5, std::nullopt, "text", false},
        {&NuvKeyboardModel::num6, "6", 6, std::nullopt, "text", false},
        {&NuvKeyboardModel::num7, "7", 7, std::nullopt, "text", false},
        {&NuvKeyboardModel::num8, "8", 8, std::nullopt, "text", false},
        {&NuvKeyboardModel::num9, "9", 9, std::nullopt, "text", false},
        {&NuvKeyboardModel::keySat, "Sat", std::nullopt, std::nullopt, "tint", false},
        {&NuvKeyboardModel::keyAc, "AC", std::nullopt, std::nullopt, "tint", false},
        {&NuvKeyboardModel::keyDelete, "delete", std::nullopt, "delete.left", "tint", false},
        {&NuvKeyboardModel::keyDown, "down", std::nullopt, "keyboard.chevron.compact.down", "tint",
         false},
        {&NuvKeyboardModel::opEquals, "=", std::nullopt, "equal", "sub", true},
        {&NuvKeyboardModel::opDivision, "\xC3\xB7", std::nullopt, "divide", "sub", true},
        {&NuvKeyboardModel::opMultiplication, "\xC3\x97", std::nullopt, "multiply", "sub", true},
        {&NuvKeyboardModel::opSubtraction, "\x2D", std::nullopt, "minus", "sub", true},
        {&NuvKeyboardModel::opAddition, "+", std::nullopt, "plus", "sub", true},
    };
    return rows;
}

// Every key, whatever its row, must report the background colour named "slave"; only the text
// colour varies, with "text" for digits, "tint" for control keys and "sub" for operators.
TEST(NuvKeyboardModel, theTwentyOneKeysHoldTheirTableRow) {
    for (const Row& row : table()) {
        const NuvKeyboardModel key = row.key();
        EXPECT_EQ(key.name(), row.name);
        // Optional comparison: nullopt equals nullopt, and an engaged value must match both in
        // presence and in value.
        EXPECT_EQ(key.num(), row.num) << row.name;
        EXPECT_EQ(key.symbolName(), row.symbol) << row.name;
        EXPECT_EQ(key.bgColor().name(), "slave") << row.name;
        EXPECT_EQ(key.textColor().name(), row.textColor) << row.name;
        EXPECT_EQ(key.isBasicOperator(), row.isBasicOperator) << row.name;
    }
}

// Checks 21 self-pairs and 420 ordered pairs of different rows, so both orders of each pair go
// through operator== and the hash.
TEST(NuvKeyboardModel, aKeyEqualsOnlyItselfAndEqualKeysHashAlike) {
    const std::hash<NuvKeyboardModel> hash;
    for (const Row& a : table()) {
        EXPECT_EQ(a.key(), a.key()) << a.name;
        EXPECT_EQ(hash(a.key()), hash(a.key()));
        for (const Row& b : table()) {
            // Compares the rows' addresses in the static table, not their contents, to skip only
            // the self-pairing.
            if (&a != &b) {
                // Uses operator== negated rather than EXPECT_NE, so the check needs no operator!=
                // on the key type.
                EXPECT_FALSE(a.key() == b.key()) << a.name << " and " << b.name;
                // Keys that differ in one field only ("0" and "000", "AC" and "Sat") hash apart.
                EXPECT_NE(hash(a.key()), hash(b.key())) << a.name << " and " << b.name;
            }
        }
    }
}

// Each KeyboardKeys name must match name() of exactly one table row: a count of zero means no key
// carries it, a count of two means two keys share it.
TEST(KeyboardKeys, eachNameIsTheNameOfExactlyOneKeyAndTheOperatorsAreFour) {
    // Ten names covering the non-digit keys; the digits are not checked here.
    const std::string_view names[] = {
        KeyboardKeys::dot,         KeyboardKeys::ac,       KeyboardKeys::sat,
        KeyboardKeys::delete_,     KeyboardKeys::down,     KeyboardKeys::addition,
        KeyboardKeys::subtraction, KeyboardKeys::division, KeyboardKeys::multiplication,
        KeyboardKeys::equals};
    for (const std::string_view name : names) {
        int matches = 0;
        for (const Row& row : table()) {
            matches += row.key().name() == name ? 1 : 0;
        }
        EXPECT_EQ(matches, 1) << name;
    }
    // size() counts bytes, so the dot's name is pinned to two bytes, the same length as the escape
    // in its table row.
    EXPECT_EQ(KeyboardKeys::dot.size(), 2u);
    // The list holds four names in this exact order, and vector equality checks that order; "=" is
    // left out even though its row marks it a basic operator.
    EXPECT_EQ(KeyboardKeys::basicOperators(),
              (std::vector<std::string>{"+", "-", "\xC3\xB7", "\xC3\x97"}));
}

}  // namespace
}  // namespace NuvKit
