#pragma once

// Distances in from each edge of a rectangle, in points. A plain value; any thread.

namespace platform::ui {

struct EdgeInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;

    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

}  // namespace platform::ui
