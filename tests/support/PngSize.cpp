#include "tests/support/PngSize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace testsupport {

std::pair<std::uint32_t, std::uint32_t> pngSize(std::span<const std::uint8_t> png) {
    // The signature, then the IHDR chunk's length and type, then its width and height.
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 24 || !std::equal(std::begin(signature), std::end(signature), png.begin())) {
        ADD_FAILURE() << "not a PNG file (" << png.size() << " bytes)";
        return {0, 0};
    }
    auto word = [&png](std::size_t at) {
        return (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) |
               (std::uint32_t{png[at + 2]} << 8) | std::uint32_t{png[at + 3]};
    };
    return {word(16), word(20)};
}

std::pair<std::uint32_t, std::uint32_t> pngSize(std::string_view png) {
    return pngSize(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
}

}  // namespace testsupport
