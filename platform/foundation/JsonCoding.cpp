#include "platform/foundation/JsonCoding.h"

#include <boost/json/basic_parser_impl.hpp>
#include <charconv>

namespace platform {

const char* describeJsonKind(boost::json::kind kind) {
    switch (kind) {
        case boost::json::kind::null:
            return "null";
        case boost::json::kind::bool_:
            return "a Boolean";
        case boost::json::kind::int64:
        case boost::json::kind::uint64:
        case boost::json::kind::double_:
            return "a number";
        case boost::json::kind::string:
            return "a text";
        case boost::json::kind::array:
            return "an array";
        case boost::json::kind::object:
            return "an object";
    }
    return "an unknown value";
}

double preciseJsonDouble(double parsed, std::string_view text) {
    double exact = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), exact);
    if (error != std::errc() || end != text.data() + text.size()) {
        return parsed;
    }
    return exact;
}

namespace {

// Builds the value tree from the parser's events as the library's own parser does, but with every
// number that is not an integer converted from its text, correctly rounded.
class TreeBuilder {
  public:
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);

    TreeBuilder() { stack_.reset(); }

    boost::json::value release() { return stack_.release(); }

    bool on_document_begin(boost::system::error_code&) { return true; }
    bool on_document_end(boost::system::error_code&) { return true; }
    bool on_object_begin(boost::system::error_code&) { return true; }
    bool on_object_end(std::size_t size, boost::system::error_code&) {
        stack_.push_object(size);
        return true;
    }
    bool on_array_begin(boost::system::error_code&) { return true; }
    bool on_array_end(std::size_t size, boost::system::error_code&) {
        stack_.push_array(size);
        return true;
    }
    bool on_key_part(boost::json::string_view part, std::size_t, boost::system::error_code&) {
        stack_.push_chars(part);
        return true;
    }
    bool on_key(boost::json::string_view part, std::size_t, boost::system::error_code&) {
        stack_.push_key(part);
        return true;
    }
    bool on_string_part(boost::json::string_view part, std::size_t, boost::system::error_code&) {
        stack_.push_chars(part);
        return true;
    }
    bool on_string(boost::json::string_view part, std::size_t, boost::system::error_code&) {
        stack_.push_string(part);
        return true;
    }
    bool on_number_part(boost::json::string_view part, boost::system::error_code&) {
        number_.append(part.data(), part.size());
        return true;
    }
    bool on_int64(std::int64_t value, boost::json::string_view, boost::system::error_code&) {
        number_.clear();
        stack_.push_int64(value);
        return true;
    }
    bool on_uint64(std::uint64_t value, boost::json::string_view, boost::system::error_code&) {
        number_.clear();
        stack_.push_uint64(value);
        return true;
    }
    bool on_double(double value, boost::json::string_view rest, boost::system::error_code&) {
        number_.append(rest.data(), rest.size());
        stack_.push_double(preciseJsonDouble(value, number_));
        number_.clear();
        return true;
    }
    bool on_bool(bool value, boost::system::error_code&) {
        stack_.push_bool(value);
        return true;
    }
    bool on_null(boost::system::error_code&) {
        stack_.push_null();
        return true;
    }
    bool on_comment_part(boost::json::string_view, boost::system::error_code&) { return true; }
    bool on_comment(boost::json::string_view, boost::system::error_code&) { return true; }

  private:
    boost::json::value_stack stack_;
    std::string number_;
};

}  // namespace

boost::json::parse_options jsonParseOptions() {
    boost::json::parse_options options;
    options.max_depth = maximumJsonDepth;
    return options;
}

Result<boost::json::value, DecodingError> parseJson(std::string_view bytes) {
    boost::json::basic_parser<TreeBuilder> parser{jsonParseOptions()};
    boost::system::error_code error;
    const std::size_t used = parser.write_some(false, bytes.data(), bytes.size(), error);
    if (!error && used != bytes.size()) {
        error = boost::json::error::extra_data;
    }
    if (error) {
        return DecodingError{DecodingError::Kind::dataCorrupted,
                             {},
                             "The given data was not valid JSON: " + error.message() + "."};
    }
    return parser.handler().release();
}

}  // namespace platform
