/*
 * Tests percent-encoding of single values, encoding a field list into a form body, and filling an
 * HTTP request's body and content type from fields. The table shows which ASCII characters pass
 * unchanged and that multi-byte UTF-8 characters are escaped byte by byte in uppercase hex.
 */
#include "platform/http/FormEncoding.h"

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"

namespace platform {
namespace {

struct EncodingCase {
    const char* name;
    std::string input;
    std::string expected;
};

class PercentEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(PercentEncoding, keepsOnlyTheAllowedCharacters) {
    EXPECT_EQ(FormEncoding::percentEncode(GetParam().input), GetParam().expected);
}

// Letters, digits, "-._~", "/" and "?" pass unchanged. "&", "=", "+", "^", "*", "!", "#" and "%"
// are escaped, and an empty input gives an empty output.
INSTANTIATE_TEST_SUITE_P(
    Table, PercentEncoding,
    testing::Values(EncodingCase{"allowedCharacters", "AZaz09-._~/?", "AZaz09-._~/?"},
                    EncodingCase{"blank", "a b", "a%20b"},
                    EncodingCase{"formSeparators", "&=+", "%26%3D%2B"},
                    EncodingCase{"keySymbols", "^*!", "%5E%2A%21"},
                    EncodingCase{"hashAndPercent", "#%", "%23%25"},
                    EncodingCase{"twoByteCharacter", "\xC3\xA9", "%C3%A9"},
                    EncodingCase{"fourByteCharacter", "\xF0\x9F\x87\xAA", "%F0%9F%87%AA"},
                    EncodingCase{"empty", "", ""}),
    testsupport::caseName);

TEST(FormEncoding, sortsFieldsByNameAndJoinsWithAmpersand) {
    // Fields come out sorted by name (apiKey, currency, interval) whatever order they are given
    // in, and values are percent-encoded. An empty list gives an empty text.
    EXPECT_EQ(FormEncoding::encode({{"interval", "d1"}, {"apiKey", "k&y"}, {"currency", "EUR"}}),
              "apiKey=k%26y&currency=EUR&interval=d1");
    EXPECT_EQ(FormEncoding::encode({}), "");
}

TEST(FormEncoding, setsTheContentTypeOnlyWhenAbsent) {
    HttpRequest plain;
    plain.url = "https://example.test/path";
    // encodeIntoBody returns an error only on failure, so a false result means the body was
    // filled.
    ASSERT_FALSE(FormEncoding::encodeIntoBody(plain, {{"a", "1"}}));
    EXPECT_EQ(plain.body, "a=1");
    EXPECT_EQ(plain.header("content-type"), std::string(FormEncoding::contentType));

    HttpRequest typed;
    typed.url = "https://example.test/path";
    // Header names match without regard to case. A type set in lower case is found as
    // "Content-Type", is kept, and no second header is added.
    typed.setHeader("content-type", "text/plain");
    ASSERT_FALSE(FormEncoding::encodeIntoBody(typed, {{"a", "1"}}));
    EXPECT_EQ(typed.header("Content-Type"), "text/plain");
    EXPECT_EQ(typed.headers.size(), 1u);
}

TEST(FormEncoding, refusesARequestWithoutAnAbsoluteAddress) {
    HttpRequest request;
    request.url = "not a url";
    const auto error = FormEncoding::encodeIntoBody(request, {{"a", "1"}});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, HttpError::Kind::requestBuildFailed);
    // On refusal, neither the body nor a content type is set.
    EXPECT_TRUE(request.body.empty());
    EXPECT_FALSE(request.header("Content-Type"));
}

}  // namespace
}  // namespace platform
