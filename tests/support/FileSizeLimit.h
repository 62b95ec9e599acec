#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace testsupport {

// Runs `write` in a child process in which no file may grow past `limit` bytes, so that a write
// that goes further kills it (SIGXFSZ) in the middle, as a crash or a kill would. The number of
// the signal that ended the child; none when it ended on its own. Call it on the test's thread.
std::optional<int> runWithFileSizeLimit(std::size_t limit, const std::function<void()>& write);

}  // namespace testsupport
