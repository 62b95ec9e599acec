// The widget module's helpers that hold nothing: no state, and no way to make one.
#include <gtest/gtest.h>

#include <type_traits>

#include "widget/CalculaterHelper.h"
#include "widget/DoubleUtils.h"
#include "widget/StringUtils.h"

namespace tallyra {
namespace {

template <class Helper>
constexpr bool holdsNothingAndCannotBeMade() {
    return std::is_empty_v<Helper> && !std::is_default_constructible_v<Helper> &&
           !std::is_polymorphic_v<Helper>;
}

TEST(EmptyHelpers, holdNothingAndCannotBeMade) {
    static_assert(holdsNothingAndCannotBeMade<CalculaterHelper>());
    static_assert(holdsNothingAndCannotBeMade<DoubleUtils>());
    static_assert(holdsNothingAndCannotBeMade<StringUtils>());
}

}  // namespace
}  // namespace tallyra
