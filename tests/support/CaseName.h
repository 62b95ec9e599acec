#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Names each case of a table by its `name` member, so that a filter (`scripts/test -R`,
// `--gtest_filter`) can pick it:
//
//   INSTANTIATE_TEST_SUITE_P(Table, Suite, testing::Values(...), testsupport::caseName);
//
// A name holds only letters, digits and underscores and is unique in its table.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};
inline constexpr CaseName caseName;

}  // namespace testsupport
