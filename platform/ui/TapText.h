#pragma once

// A finger on a text, as a person finds a button by what it reads: for tests and scripts that drive
// a host by its texts rather than by points. Main thread only, as the host is.

#include <optional>
#include <string_view>

#include "platform/ui/Point.h"
#include "platform/ui/ViewHost.h"

namespace platform::ui {

// The centre of the first text that reads exactly `text` and can be seen on the host's front layer
// (the topmost presentation, else the root) inside the host's own bounds; none when there is none.
// Brings the host up to date first.
std::optional<Point> centreOfVisibleText(ViewHost& host, std::string_view text);

// Presses and releases a finger at that centre, then updates the host. False, with nothing
// touched, when no such text can be seen.
bool tapText(ViewHost& host, std::string_view text);

}  // namespace platform::ui
