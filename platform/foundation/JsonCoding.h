#pragma once

#include <boost/json.hpp>
#include <string>
#include <string_view>

#include "platform/foundation/DecodingError.h"
#include "platform/foundation/Result.h"

namespace platform {

// The JSON form of a value type. A type T takes part by declaring, in its own namespace (found by
// argument-dependent lookup):
//
//   platform::Result<T, platform::DecodingError> decodeJson(const boost::json::value&,
//                                                           platform::JsonTag<T>);
//   platform::Result<boost::json::value, platform::EncodingError> encodeJson(const T&);
//
// Both are pure functions of their input, safe on any thread. The helpers below add the byte forms:
// compact UTF-8 output without insignificant white space, input that must be exactly one JSON text.
template <class T>
struct JsonTag {};

struct EncodingError {
    std::string message;
};

template <class T>
concept JsonDecodable = requires(const boost::json::value& json) {
    { decodeJson(json, JsonTag<T>{}) } -> std::same_as<Result<T, DecodingError>>;
};

template <class T>
concept JsonEncodable = requires(const T& value) {
    { encodeJson(value) } -> std::same_as<Result<boost::json::value, EncodingError>>;
};

// How a decoding error names the JSON value it found: "null", "a Boolean", "a number", "a text",
// "an array" or "an object".
const char* describeJsonKind(boost::json::kind kind);

// The double that a JSON number's text stands for, correctly rounded. The JSON library's own
// conversion may land one unit in the last place away, so that a number it writes does not read
// back as the same double; `parsed` (its answer) serves where the text is out of range.
double preciseJsonDouble(double parsed, std::string_view text);

// How deep a JSON text may nest (the root counts as one level): far deeper than any document
// of ours, so that a member that a decoder ignores never fails it for its depth, and shallow
// enough for the parser, which descends one call per level (some 500 bytes of stack in a
// sanitizer build, 80 in a release build), to stay within half a megabyte of a thread's stack.
inline constexpr std::size_t maximumJsonDepth = 1000;

// The options of every JSON parse: standard JSON (no comments, no trailing commas, valid UTF-8)
// nested at most `maximumJsonDepth` deep.
boost::json::parse_options jsonParseOptions();

// Parses `bytes` as one JSON text, numbers correctly rounded; a parse failure is a dataCorrupted
// error.
Result<boost::json::value, DecodingError> parseJson(std::string_view bytes);

template <JsonDecodable T>
Result<T, DecodingError> decodeJsonBytes(std::string_view bytes) {
    auto parsed = parseJson(bytes);
    if (!parsed) {
        return std::move(parsed).error();
    }
    return decodeJson(parsed.value(), JsonTag<T>{});
}

template <JsonEncodable T>
Result<std::string, EncodingError> encodeJsonBytes(const T& value) {
    auto encoded = encodeJson(value);
    if (!encoded) {
        return EncodingError{encoded.error().message};
    }
    return boost::json::serialize(encoded.value());
}

}  // namespace platform
