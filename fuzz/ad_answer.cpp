// Arbitrary bytes as the ad service's answer: either an error that says why, or an ad with an
// identifier, a headline and a picture path on the service.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/system/AdAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    const auto answer = platform::system::AdAnswer::decode(json);
    if (!answer) {
        if (answer.error().code != platform::system::AdError::Code::receivedInvalidResponse ||
            answer.error().localizedDescription.empty()) {
            std::abort();
        }
        return 0;
    }
    const std::string_view path = answer.value().imagePath;
    if (!path.starts_with('/') || path.starts_with("//")) {
        std::abort();
    }
    return 0;
}
