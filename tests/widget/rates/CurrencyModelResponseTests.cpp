#include "widget/rates/CurrencyModelResponse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/JsonCoding.h"
#include "tests/widget/rates/DecodingFailures.h"

namespace tallyra {
namespace {

using platform::DecodingError;

platform::Result<CurrencyModelResponse, DecodingError> decode(std::string_view body) {
    return platform::decodeJsonBytes<CurrencyModelResponse>(body);
}

// A hundred good elements, "id" currency-0 ... currency-99, one of them replaced by `bad`.
std::string answerWith(std::size_t badIndex, const std::string& bad) {
    std::string body = R"({"timestamp": 1765540800, "data": [)";
    for (std::size_t i = 0; i < 100; ++i) {
        if (i > 0) {
            body += ",";
        }
        body += i == badIndex
                    ? bad
                    : R"({"id": "currency-)" + std::to_string(i) + R"(", "symbol": "C)" +
                          std::to_string(i) + R"(", "rateUsd": )" + std::to_string(i) + ".5}";
    }
    return body + "]}";
}

TEST(CurrencyModelResponse, decodesEveryElementInOrder) {
    const auto response = decode(answerWith(100, ""));
    ASSERT_TRUE(response) << response.error().description();
    const auto& data = response.value().data;
    ASSERT_EQ(data.size(), 100u);
    EXPECT_EQ(data[0], (CurrencyModel{"Currency 0", "C0", 0.5}));
    EXPECT_EQ(data[42], (CurrencyModel{"Currency 42", "C42", 42.5}));
    EXPECT_EQ(data[99], (CurrencyModel{"Currency 99", "C99", 99.5}));
}

// Members that an element may leave out, set to null or repeat, each element read on its own: the
// price of one element never carries over to the next. A repeated member is decided as the tree of
// the whole text decides it, the later one counting.
TEST(CurrencyModelResponse, absentNullAndRepeatedMembersReadAsTheseRecords) {
    struct Case {
        const char* name;
        std::string elements;
        std::vector<CurrencyModel> records;
    };
    const std::vector<Case> cases = {
        {"rate absent", R"({"id": "euro", "symbol": "EUR"})", {{"Euro", "EUR", 1.0}}},
        {"rate null",
         R"({"id": "euro", "symbol": "EUR", "rateUsd": null})",
         {{"Euro", "EUR", 1.0}}},
        {"rate zero", R"({"id": "euro", "symbol": "EUR", "rateUsd": 0})", {{"Euro", "EUR", 0.0}}},
        {"rate absent after a priced element",
         R"({"id": "yen", "symbol": "JPY", "rateUsd": 150}, {"id": "euro", "symbol": "EUR"})",
         {{"Yen", "JPY", 150.0}, {"Euro", "EUR", 1.0}}},
        {"rate null after a priced element",
         R"({"id": "yen", "symbol": "JPY", "rateUsd": 150},)"
         R"({"id": "euro", "symbol": "EUR", "rateUsd": null})",
         {{"Yen", "JPY", 150.0}, {"Euro", "EUR", 1.0}}},
        {"rate repeated",
         R"({"id": "euro", "symbol": "EUR", "rateUsd": 2, "rateUsd": 0.925})",
         {{"Euro", "EUR", 0.925}}},
        {"rate null then a number",
         R"({"id": "euro", "symbol": "EUR", "rateUsd": null, "rateUsd": 0.925})",
         {{"Euro", "EUR", 0.925}}},
        {"rate a number then null",
         R"({"id": "euro", "symbol": "EUR", "rateUsd": 0.925, "rateUsd": null})",
         {{"Euro", "EUR", 1.0}}},
        {"id repeated", R"({"id": "yen", "symbol": "EUR", "id": "euro"})", {{"Euro", "EUR", 1.0}}},
        {"symbol repeated",
         R"({"id": "euro", "symbol": "JPY", "symbol": "EUR"})",
         {{"Euro", "EUR", 1.0}}},
        {"id and rate repeated around a null",
         R"({"id": "yen", "rateUsd": null, "symbol": "EUR", "id": "euro", "rateUsd": 3})",
         {{"Euro", "EUR", 3.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto response = decode(R"({"data": [)" + c.elements + "]}");
        ASSERT_TRUE(response) << response.error().description();
        EXPECT_EQ(response.value().data, c.records);
    }
}

// `levels` arrays, each inside the one before.
std::string nested(std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

TEST(CurrencyModelResponse, membersThatNoFieldReadsMayNestAThousandLevelsDeep) {
    // The root object, "data" and its element are levels too.
    const std::vector<std::string> bodies = {
        R"({"meta": )" + nested(999) + R"(, "data": [{"id": "euro", "symbol": "EUR"}]})",
        R"({"data": [{"id": "euro", "symbol": "EUR", "meta": )" + nested(997) + "}]}",
    };
    for (const std::string& body : bodies) {
        const auto response = decode(body);
        ASSERT_TRUE(response) << response.error().description();
        EXPECT_EQ(response.value().data, (std::vector<CurrencyModel>{{"Euro", "EUR", 1.0}}));
    }
}

TEST(CurrencyModelResponse, aTextNestedDeeperThanAThousandLevelsIsRefused) {
    const auto response = decode(R"({"meta": )" + nested(1000) + R"(, "data": []})");
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().kind, DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(response.error().description(),
              "dataCorrupted: The given data was not valid JSON: too deep.");
}

TEST(CurrencyModelResponse, emptyArrayIsASuccess) {
    const auto response = decode(R"({"data": []})");
    ASSERT_TRUE(response);
    EXPECT_TRUE(response.value().data.empty());
}

TEST(CurrencyModelResponse, oneBadElementFailsTheWholeAnswer) {
    struct Case {
        std::size_t index;
        std::string element;
        DecodingError::Kind kind;
        std::string member;
    };
    using Kind = DecodingError::Kind;
    const std::vector<Case> cases = {
        {0, R"({"id": "euro"})", Kind::keyNotFound, "symbol"},
        {57, R"({"id": "euro"})", Kind::keyNotFound, "symbol"},
        {99, R"({"id": 12, "symbol": "EUR"})", Kind::typeMismatch, "id"},
        {3, R"({"id": "euro", "symbol": "EUR", "rateUsd": "0.92"})", Kind::typeMismatch, "rateUsd"},
        {10, R"({"id": null, "symbol": "EUR"})", Kind::valueNotFound, "id"},
    };
    for (const auto& [index, element, kind, member] : cases) {
        const auto response = decode(answerWith(index, element));
        ASSERT_FALSE(response) << index << ": " << element;
        EXPECT_EQ(response.error().kind, kind) << index << ": " << element;
        EXPECT_EQ(response.error().codingPath,
                  (std::vector<std::string>{"data", "Index " + std::to_string(index), member}));
    }
}

TEST(CurrencyModelResponse, elementThatIsNotAnObjectFailsAtItsIndex) {
    const auto response = decode(answerWith(5, R"("euro")"));
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().kind, DecodingError::Kind::typeMismatch);
    EXPECT_EQ(response.error().codingPath, (std::vector<std::string>{"data", "Index 5"}));
}

TEST(CurrencyModelResponse, bodyWithoutADataArrayFails) {
    using Kind = DecodingError::Kind;
    expectDecodingFailures<CurrencyModelResponse>({
        {R"({})", Kind::keyNotFound, {"data"}},
        {R"({"Data": []})", Kind::keyNotFound, {"data"}},
        {R"({"data": null})", Kind::valueNotFound, {"data"}},
        {R"({"data": {}})", Kind::typeMismatch, {"data"}},
        {R"({"data": {"0": {"id": "euro", "symbol": "EUR"}}})", Kind::typeMismatch, {"data"}},
        {R"({"data": "[]"})", Kind::typeMismatch, {"data"}},
        {R"([{"id": "euro", "symbol": "EUR"}])", Kind::typeMismatch, {}},
        {R"(null)", Kind::typeMismatch, {}},
        {R"(42)", Kind::typeMismatch, {}},
        {R"("data")", Kind::typeMismatch, {}},
        {"", Kind::dataCorrupted, {}},
        {"<html>502 Bad Gateway</html>", Kind::dataCorrupted, {}},
        {R"({"data": [)", Kind::dataCorrupted, {}},
        {R"({"data": []} {"data": []})", Kind::dataCorrupted, {}},
    });
}

}  // namespace
}  // namespace tallyra
