#pragma once

// The standard descriptors of a process that may have been started without some of them.

#include <array>

namespace platform {

// Gives each of the descriptors 0, 1 and 2 that the process started without /dev/null, so that no
// file or socket opened later takes its place and receives what was meant for the terminal. Says
// which of them were closed. Call it first thing in `main`, before anything opens a descriptor or
// starts a thread.
std::array<bool, 3> claimStandardDescriptors();

}  // namespace platform
