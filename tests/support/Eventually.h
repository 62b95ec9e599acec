#pragma once

#include <chrono>
#include <functional>

namespace testsupport {

// Waits until `done` holds, asking it every few milliseconds; false when it did not within `limit`,
// which is only a safety net against a hang and never measures anything. Any thread; `done` runs
// on the calling one.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit);

}  // namespace testsupport
