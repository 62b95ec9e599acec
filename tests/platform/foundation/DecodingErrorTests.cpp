#include "platform/foundation/DecodingError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(DecodingError, descriptionIsTheKindThePathFromTheRootAndTheReason) {
    struct Case {
        DecodingError error;
        std::string description;
    };
    const std::vector<Case> cases = {
        {{DecodingError::Kind::keyNotFound,
          {"data", "Index 2", "symbol"},
          "No value associated with key \"symbol\"."},
         "keyNotFound at data[2].symbol: No value associated with key \"symbol\"."},
        {{DecodingError::Kind::dataCorrupted, {}, "not JSON"}, "dataCorrupted: not JSON"},
        {{DecodingError::Kind::valueNotFound, {"Index 0", "id"}, "null"},
         "valueNotFound at [0].id: null"},
        {{DecodingError::Kind::typeMismatch, {"data"}, ""}, "typeMismatch at data"},
    };
    for (const auto& [error, description] : cases) {
        EXPECT_EQ(error.description(), description);
    }
}

}  // namespace
}  // namespace platform
