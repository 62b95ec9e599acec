#include "widget/rates/CurrencyModel.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/JsonCoding.h"
#include "tests/widget/rates/DecodingFailures.h"
#include "widget/rates/CurrencyModelResponse.h"

namespace tallyra {
namespace {

using platform::DecodingError;

platform::Result<CurrencyModel, DecodingError> decode(std::string_view json) {
    return platform::decodeJsonBytes<CurrencyModel>(json);
}

std::vector<std::string> namesOf(const std::vector<CurrencyModel>& currencies) {
    std::vector<std::string> names;
    for (const CurrencyModel& currency : currencies) {
        names.push_back(currency.name);
    }
    return names;
}

TEST(CurrencyModel, decodesAServiceElement) {
    const auto model = decode(R"({"id": "united-states-dollar", "symbol": "USD", "rateUsd": 1})");
    ASSERT_TRUE(model) << model.error().description();
    EXPECT_EQ(model.value().name, "United States Dollar");
    EXPECT_EQ(model.value().symbol, "USD");
    EXPECT_EQ(model.value().price, 1.0);
}

TEST(CurrencyModel, symbolIsTakenVerbatim) {
    const auto model = decode(R"({"id": "euro", "symbol": " eUr "})");
    ASSERT_TRUE(model);
    EXPECT_EQ(model.value().symbol, " eUr ");
}

TEST(CurrencyModel, priceComesFromAnyJsonNumberAndDefaultsToOne) {
    struct Case {
        std::string rateMember;  // spliced into the element
        double price;
    };
    const std::vector<Case> cases = {
        {"", 1.0},
        {R"(, "rateUsd": null)", 1.0},
        {R"(, "rateUsd": 0)", 0.0},
        {R"(, "rateUsd": 1)", 1.0},
        {R"(, "rateUsd": 0.92)", 0.92},
        {R"(, "rateUsd": -3)", -3.0},
        {R"(, "rateUsd": 1.5e3)", 1500.0},
        {R"(, "rateUsd": 18446744073709551615)", 18446744073709551615.0},
    };
    for (const auto& [rateMember, price] : cases) {
        const auto model = decode(R"({"id": "euro", "symbol": "EUR")" + rateMember + "}");
        ASSERT_TRUE(model) << rateMember;
        EXPECT_EQ(model.value().price, price) << rateMember;
    }
}

TEST(CurrencyModel, otherMembersAreIgnored) {
    const auto model =
        decode(R"({"rank": 3, "ID": 5, "id": "euro", "symbol": "EUR", "rateUSD": "x"})");
    ASSERT_TRUE(model);
    EXPECT_EQ(model.value(), (CurrencyModel{"Euro", "EUR", 1.0}));
}

TEST(CurrencyModel, firstFailingMemberNamesTheError) {
    using Kind = DecodingError::Kind;
    expectDecodingFailures<CurrencyModel>({
        {R"({"symbol": "EUR"})", Kind::keyNotFound, {"id"}},
        {R"({"id": null, "symbol": "EUR"})", Kind::valueNotFound, {"id"}},
        {R"({"id": 7, "symbol": "EUR"})", Kind::typeMismatch, {"id"}},
        {R"({"id": ["euro"], "symbol": "EUR"})", Kind::typeMismatch, {"id"}},
        {R"({"id": "euro"})", Kind::keyNotFound, {"symbol"}},
        {R"({"id": "euro", "symbol": false})", Kind::typeMismatch, {"symbol"}},
        {R"({"id": "euro", "symbol": "EUR", "rateUsd": "0.92"})", Kind::typeMismatch, {"rateUsd"}},
        {R"({"id": "euro", "symbol": "EUR", "rateUsd": true})", Kind::typeMismatch, {"rateUsd"}},
        {R"({"id": "euro", "symbol": "EUR", "rateUsd": {}})", Kind::typeMismatch, {"rateUsd"}},
        {R"({"id": "euro", "symbol": "EUR", "rateUsd": [1]})", Kind::typeMismatch, {"rateUsd"}},
        // Beyond the range of a double: no record may carry an infinite price.
        {R"({"id": "euro", "symbol": "EUR", "rateUsd": 1e400})", Kind::dataCorrupted, {"rateUsd"}},
        // Read in the order id, symbol, rateUsd, whatever the member order.
        {R"({"rateUsd": "x", "symbol": 1, "id": 2})", Kind::typeMismatch, {"id"}},
        {R"({"rateUsd": "x", "id": "euro"})", Kind::keyNotFound, {"symbol"}},
        {R"(["euro", "EUR"])", Kind::typeMismatch, {}},
        {R"("euro")", Kind::typeMismatch, {}},
    });
}

TEST(CurrencyModel, encodesExactlyThreeMembersAndDecodesToAnEqualRecord) {
    const CurrencyModel model{"United States Dollar", "USD", 1.0};
    const auto encoded = encodeJson(model);
    ASSERT_TRUE(encoded);
    const boost::json::object& object = encoded.value().as_object();
    EXPECT_EQ(object.size(), 3u);
    EXPECT_EQ(object.at("symbol"), "USD");
    EXPECT_EQ(object.at("id"), "United States Dollar");
    EXPECT_EQ(object.at("rateUsd").to_number<double>(), 1.0);

    const auto bytes = platform::encodeJsonBytes(model);
    ASSERT_TRUE(bytes);
    // Compact: serialising the parsed bytes again changes nothing.
    EXPECT_EQ(boost::json::serialize(boost::json::parse(bytes.value())), bytes.value());
    const auto decoded = decode(bytes.value());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.value(), model);
}

TEST(CurrencyModel, roundTripKeepsPricesAndTexts) {
    const std::vector<CurrencyModel> models = {
        {"Euro", "EUR", 0.92},
        {"Bitcoin", "BTC", 97123.456789},
        {"Tiny", "TNY", 1e-300},
        {"Zero", "ZRO", 0.0},
        {"S\u00E3o Tom\u00E9 Dobra", "STN", 1.0 / 3.0},
        {"Quote \"And\" Back\\slash", "Q\"", 2.0},
    };
    for (const CurrencyModel& model : models) {
        const auto bytes = platform::encodeJsonBytes(model);
        ASSERT_TRUE(bytes) << model.name;
        const auto decoded = decode(bytes.value());
        ASSERT_TRUE(decoded) << bytes.value();
        EXPECT_EQ(decoded.value(), model) << bytes.value();
    }
}

TEST(CurrencyModel, nonFinitePriceRefusesToEncode) {
    for (const double price :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        const CurrencyModel model{"Euro", "EUR", price};
        EXPECT_FALSE(encodeJson(model)) << price;
        EXPECT_FALSE(platform::encodeJsonBytes(model)) << price;
    }
}

TEST(CurrencyModel, equalityAndHashing) {
    struct Case {
        CurrencyModel a;
        CurrencyModel b;
        bool equal;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {{"Euro", "EUR", 0.92}, {"Euro", "EUR", 0.92}, true},
        {{"Euro", "EUR", 0.0}, {"Euro", "EUR", -0.0}, true},
        {{"Cr\u00E8me", "EUR", 1.0}, {"Cre\u0300me", "EUR", 1.0}, true},
        {{"Euro", "\u00C5", 1.0}, {"Euro", "A\u030A", 1.0}, true},
        {{"Euro", "EUR", 1.0}, {"euro", "EUR", 1.0}, false},
        {{"Euro", "EUR", 1.0}, {"Euro", "eur", 1.0}, false},
        {{"Euro", "EUR", 1.0}, {"Euro", "EUR", 1.0000001}, false},
        {{"Euro", "EUR", nan}, {"Euro", "EUR", nan}, false},
        {{"A", "B", 1.0}, {"B", "A", 1.0}, false},  // fields are not interchangeable
    };
    const std::hash<CurrencyModel> hash;
    for (const auto& [a, b, equal] : cases) {
        EXPECT_EQ(a == b, equal) << a.name << " / " << b.name;
        EXPECT_EQ(a != b, !equal) << a.name << " / " << b.name;
        if (equal) {
            EXPECT_EQ(hash(a), hash(b)) << a.name << " / " << b.name;
        }
    }
    EXPECT_NE(hash({"A", "B", 1.0}), hash({"B", "A", 1.0}));
}

TEST(CurrencyModel, orderByNameComparesComposedScalarsAndIsStable) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> ordered;
    };
    const std::vector<Case> cases = {
        {{"euro", "Zloty", "Danish Krone"}, {"Danish Krone", "Zloty", "euro"}},
        {{"Eurozone", "Euro"}, {"Euro", "Eurozone"}},
        {{"\u00C9", "Euro", "eu", "E", "Zz"}, {"E", "Euro", "Zz", "eu", "\u00C9"}},
        // A decomposed "é" sorts as the composed one: after "f", not among the "e" names.
        {{"f", "e\u0301clair", "ez", "\u00E9a"}, {"ez", "f", "\u00E9a", "e\u0301clair"}},
        {{}, {}},
    };
    for (const auto& [names, ordered] : cases) {
        std::vector<CurrencyModel> currencies;
        for (const std::string& name : names) {
            currencies.push_back({name, "XXX", 1.0});
        }
        EXPECT_EQ(namesOf(sortedByName(currencies)), ordered);
        orderByName(currencies);
        EXPECT_EQ(namesOf(currencies), ordered);
    }
}

TEST(CurrencyModel, orderByNameKeepsEqualNamesInTheirOrder) {
    std::vector<CurrencyModel> currencies = {
        {"Dollar", "USD", 1.0},    {"Zloty", "PLN", 4.0},  {"Dollar", "CAD", 1.3},
        {"Baht", "THB", 35.0},     {"Dollar", "AUD", 1.5}, {"Caf\u00E9", "C1", 1.0},
        {"Cafe\u0301", "C2", 1.0},
    };
    orderByName(currencies);
    std::vector<std::string> symbols;
    for (const CurrencyModel& currency : currencies) {
        symbols.push_back(currency.symbol);
    }
    EXPECT_EQ(symbols, (std::vector<std::string>{"THB", "C1", "C2", "USD", "CAD", "AUD", "PLN"}));
}

}  // namespace
}  // namespace tallyra

namespace tallyra {
namespace {

// The JSON library's own number conversion can land one unit in the last place away from the
// correctly rounded double, so that a stored price would not read back as the price that was saved.
TEST(CurrencyModelPrice, numbersAreCorrectlyRoundedAndSurviveTheStoredForm) {
    for (const char* text : {"1.066666666666666666666666666666668", "0.1", "150.00000000000003",
                             "1e-300", "123456789.123456789"}) {
        SCOPED_TRACE(text);
        const double exact = std::strtod(text, nullptr);
        const std::string record =
            std::string(R"({"id":"euro","symbol":"EUR","rateUsd":)") + text + "}";
        auto single = platform::decodeJsonBytes<CurrencyModel>(record);
        ASSERT_TRUE(single);
        EXPECT_EQ(single.value().price, exact);
        auto answer =
            platform::decodeJsonBytes<CurrencyModelResponse>(R"({"data":[)" + record + "]}");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer.value().data.at(0).price, exact);

        auto stored = platform::encodeJsonBytes(single.value());
        ASSERT_TRUE(stored);
        auto again = platform::decodeJsonBytes<CurrencyModel>(stored.value());
        ASSERT_TRUE(again);
        EXPECT_EQ(again.value().price, exact);
    }
}

}  // namespace
}  // namespace tallyra
