#pragma once

// The width and height that a PNG file's header gives. For the test's thread: bytes that do not
// begin as a PNG file add a test failure and give 0 by 0.

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace testsupport {

std::pair<std::uint32_t, std::uint32_t> pngSize(std::span<const std::uint8_t> png);
std::pair<std::uint32_t, std::uint32_t> pngSize(std::string_view png);

}  // namespace testsupport
