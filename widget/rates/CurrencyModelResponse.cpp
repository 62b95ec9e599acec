#include "widget/rates/CurrencyModelResponse.h"

#include <algorithm>
#include <boost/json.hpp>
#include <boost/json/basic_parser_impl.hpp>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace tallyra {

namespace {

using platform::DecodingError;

// Reads the events of Boost.JSON's parser and builds the records of a good answer as they come:
// the root an object, "data" once and an array, each element an object with "id" and "symbol"
// texts and "rateUsd" absent, null or a finite number, none of them twice. Anything else stops the
// parse at once (`stopped()`), and the tree decoder gives the verdict: it alone knows which member
// of a repeated one wins and how each failure reads.
class AnswerReader {
  public:
    // The limits of Boost.JSON's own tree builder, so that both accept the same texts.
    static constexpr std::size_t max_object_size = boost::json::object::max_size();
    static constexpr std::size_t max_array_size = boost::json::array::max_size();
    static constexpr std::size_t max_key_size = boost::json::string::max_size();
    static constexpr std::size_t max_string_size = boost::json::string::max_size();

    // The records read so far, in the order of the array.
    std::vector<CurrencyModel>& records() { return records_; }
    // True when the whole document was a good answer.
    bool complete() const { return !stopped_ && dataSeen_; }
    bool stopped() const { return stopped_; }

    bool on_document_begin(boost::system::error_code&) { return true; }
    bool on_document_end(boost::system::error_code&) { return true; }

    bool on_object_begin(boost::system::error_code& ec) {
        if (depth_ == 2 && dataOpen_) {
            elementOpen_ = true;
            seen_ = 0;
            current_.name.clear();
            current_.symbol.clear();
            current_.price = 1.0;
        } else if (depth_ != 0 && !valueIsFree()) {
            return stop(ec);
        }
        ++depth_;
        return true;
    }

    bool on_object_end(std::size_t, boost::system::error_code& ec) {
        --depth_;
        if (depth_ == 2 && elementOpen_) {
            elementOpen_ = false;
            if ((seen_ & (idSeen | symbolSeen)) != (idSeen | symbolSeen)) {
                return stop(ec);
            }
            records_.push_back(std::move(current_));
        }
        return true;
    }

    bool on_array_begin(boost::system::error_code& ec) {
        if (depth_ == 1 && dataKey_) {
            if (dataSeen_) {
                return stop(ec);
            }
            dataSeen_ = true;
            dataOpen_ = true;
        } else if (!valueIsFree()) {
            return stop(ec);
        }
        ++depth_;
        return true;
    }

    bool on_array_end(std::size_t, boost::system::error_code&) {
        --depth_;
        if (depth_ == 1) {
            dataOpen_ = false;
        }
        return true;
    }

    bool on_key_part(boost::json::string_view part, std::size_t, boost::system::error_code&) {
        key_.append(part.data(), part.size());
        return true;
    }

    bool on_key(boost::json::string_view last, std::size_t, boost::system::error_code&) {
        std::string_view key(last.data(), last.size());
        if (!key_.empty()) {
            key_.append(last.data(), last.size());
            key = key_;
        }
        if (depth_ == 1) {
            dataKey_ = key == "data";
        } else if (depth_ == 3 && elementOpen_) {
            member_ = key == "id"        ? Member::id
                      : key == "symbol"  ? Member::symbol
                      : key == "rateUsd" ? Member::rateUsd
                                         : Member::other;
        }
        key_.clear();
        return true;
    }

    bool on_string_part(boost::json::string_view part, std::size_t, boost::system::error_code&) {
        if (readsText()) {
            text_.append(part.data(), part.size());
        }
        return true;
    }

    bool on_string(boost::json::string_view last, std::size_t, boost::system::error_code& ec) {
        if (valueIsFree()) {
            text_.clear();
            return true;
        }
        if (!readsText()) {
            return stop(ec);
        }
        std::string_view text(last.data(), last.size());
        if (!text_.empty()) {
            text_.append(last.data(), last.size());
            text = text_;
        }
        if (member_ == Member::id) {
            if (!firstTime(idSeen)) {
                return stop(ec);
            }
            current_.name = displayNameForServiceId(text);
        } else {
            if (!firstTime(symbolSeen)) {
                return stop(ec);
            }
            current_.symbol.assign(text);
        }
        text_.clear();
        return true;
    }

    bool on_number_part(boost::json::string_view part, boost::system::error_code&) {
        number_.append(part.data(), part.size());
        return true;
    }
    bool on_int64(std::int64_t value, boost::json::string_view, boost::system::error_code& ec) {
        number_.clear();
        return price(static_cast<double>(value), ec);
    }
    bool on_uint64(std::uint64_t value, boost::json::string_view, boost::system::error_code& ec) {
        number_.clear();
        return price(static_cast<double>(value), ec);
    }
    bool on_double(double value, boost::json::string_view rest, boost::system::error_code& ec) {
        number_.append(rest.data(), rest.size());
        const double exact = platform::preciseJsonDouble(value, number_);
        number_.clear();
        return price(exact, ec);
    }

    bool on_bool(bool, boost::system::error_code& ec) { return valueIsFree() ? true : stop(ec); }

    bool on_null(boost::system::error_code& ec) {
        if (valueIsFree()) {
            return true;
        }
        if (inElementMember() && member_ == Member::rateUsd && firstTime(rateSeen)) {
            current_.price = 1.0;
            return true;
        }
        return stop(ec);
    }

    // Comments are not JSON: the parse options refuse them before they get here.
    bool on_comment_part(boost::json::string_view, boost::system::error_code&) { return true; }
    bool on_comment(boost::json::string_view, boost::system::error_code&) { return true; }

  private:
    // The text of a number whose parts arrive in pieces; numbers that are not integers are read
    // from their text, correctly rounded.
    std::string number_;

    enum class Member { id, symbol, rateUsd, other };
    static constexpr unsigned idSeen = 1;
    static constexpr unsigned symbolSeen = 2;
    static constexpr unsigned rateSeen = 4;

    // Directly inside an element of "data", where the value belongs to `member_`.
    bool inElementMember() const { return depth_ == 3 && elementOpen_; }

    // Whether a value beginning here may be anything at all: a root member other than "data", a
    // member of an element that no record field reads, or anything nested deeper than those.
    // The root itself, "data", its elements and their three members are not free.
    bool valueIsFree() const {
        switch (depth_) {
            case 0:
                return false;
            case 1:
                return !dataKey_;
            case 2:
                return !dataOpen_;
            case 3:
                return !elementOpen_ || member_ == Member::other;
            default:
                return true;
        }
    }

    bool readsText() const {
        return inElementMember() && (member_ == Member::id || member_ == Member::symbol);
    }

    bool firstTime(unsigned member) {
        if ((seen_ & member) != 0) {
            return false;
        }
        seen_ |= member;
        return true;
    }

    bool price(double value, boost::system::error_code& ec) {
        if (valueIsFree()) {
            return true;
        }
        // A number too large for a double reads as an infinity; the tree decoder refuses it.
        if (inElementMember() && member_ == Member::rateUsd && std::isfinite(value) &&
            firstTime(rateSeen)) {
            current_.price = value;
            return true;
        }
        return stop(ec);
    }

    bool stop(boost::system::error_code& ec) {
        stopped_ = true;
        ec = boost::json::error::exception;
        return false;
    }

    std::vector<CurrencyModel> records_;
    CurrencyModel current_;
    std::string key_;
    std::string text_;
    std::size_t depth_ = 0;
    Member member_ = Member::other;
    unsigned seen_ = 0;
    bool dataKey_ = false;
    bool dataSeen_ = false;
    bool dataOpen_ = false;
    bool elementOpen_ = false;
    bool stopped_ = false;
};

}  // namespace

platform::Result<CurrencyModelResponse, DecodingError> decodeJson(
    const boost::json::value& json, platform::JsonTag<CurrencyModelResponse>) {
    const boost::json::object* root = json.if_object();
    if (root == nullptr) {
        return DecodingError{DecodingError::Kind::typeMismatch,
                             {},
                             std::string("Expected to decode an object but found ") +
                                 platform::describeJsonKind(json.kind()) + " instead."};
    }
    const boost::json::value* data = root->if_contains("data");
    if (data == nullptr) {
        return DecodingError{
            DecodingError::Kind::keyNotFound, {"data"}, "No value associated with key \"data\"."};
    }
    const boost::json::array* elements = data->if_array();
    if (elements == nullptr) {
        if (data->is_null()) {
            return DecodingError{DecodingError::Kind::valueNotFound,
                                 {"data"},
                                 "Expected Array value but found null instead."};
        }
        return DecodingError{DecodingError::Kind::typeMismatch,
                             {"data"},
                             std::string("Expected to decode Array but found ") +
                                 platform::describeJsonKind(data->kind()) + " instead."};
    }

    CurrencyModelResponse response;
    response.data.reserve(elements->size());
    for (std::size_t index = 0; index < elements->size(); ++index) {
        auto record = decodeJson((*elements)[index], platform::JsonTag<CurrencyModel>{});
        if (!record) {
            // The path is only built when something failed; the good path copies nothing but the
            // records' texts.
            DecodingError error = std::move(record).error();
            error.codingPath.insert(error.codingPath.begin(),
                                    {"data", "Index " + std::to_string(index)});
            return error;
        }
        response.data.push_back(std::move(record).value());
    }
    return response;
}

}  // namespace tallyra

namespace platform {

template <>
Result<tallyra::CurrencyModelResponse, DecodingError>
decodeJsonBytes<tallyra::CurrencyModelResponse>(std::string_view bytes) {
    boost::json::basic_parser<tallyra::AnswerReader> parser{jsonParseOptions()};
    // The service's elements take some 60 bytes or more each, so one allocation usually holds the
    // list; a body of another kind must not make the guess large.
    parser.handler().records().reserve(std::min<std::size_t>(bytes.size() / 60, 512));
    boost::system::error_code error;
    const std::size_t read = parser.write_some(false, bytes.data(), bytes.size(), error);
    // Trailing bytes after the document make it no JSON text at all.
    if (!error && read == bytes.size() && parser.handler().complete()) {
        return tallyra::CurrencyModelResponse{std::move(parser.handler().records())};
    }
    auto parsed = parseJson(bytes);
    if (!parsed) {
        return std::move(parsed).error();
    }
    return decodeJson(parsed.value(), JsonTag<tallyra::CurrencyModelResponse>{});
}

}  // namespace platform
