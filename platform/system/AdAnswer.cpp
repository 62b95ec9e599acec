#include "platform/system/AdAnswer.h"

#include <boost/json.hpp>
#include <optional>
#include <utility>

#include "platform/foundation/JsonCoding.h"

namespace platform::system {

namespace {

AdError invalid(std::string why) {
    return {AdError::Code::receivedInvalidResponse, std::move(why)};
}

// The text member `key`, or none when it is absent or not a text.
std::optional<std::string> textMember(const boost::json::object& object, std::string_view key) {
    const boost::json::value* member = object.if_contains(key);
    if (member == nullptr || !member->is_string()) {
        return std::nullopt;
    }
    return std::string(member->get_string());
}

}  // namespace

Result<AdAnswer, AdError> AdAnswer::decode(std::string_view json) {
    auto parsed = parseJson(json);
    if (!parsed || !parsed.value().is_object()) {
        return invalid("The ad service's answer is not a JSON object.");
    }
    const boost::json::object& object = parsed.value().get_object();
    AdAnswer answer;
    for (const auto& [key, target] :
         {std::pair<std::string_view, std::string*>{"id", &answer.identifier},
          {"headline", &answer.headline}}) {
        std::optional<std::string> text = textMember(object, key);
        if (!text) {
            return invalid("The ad service's answer has no text \"" + std::string(key) + "\".");
        }
        *target = std::move(*text);
    }
    answer.body = textMember(object, "body").value_or("");
    std::optional<std::string> image = textMember(object, "image");
    if (!image || !image->starts_with('/') || image->starts_with("//")) {
        return invalid("The ad service's answer has no picture path \"image\" on the service.");
    }
    answer.imagePath = std::move(*image);
    return answer;
}

}  // namespace platform::system
