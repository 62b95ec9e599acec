#pragma once

// A point in points: x grows to the trailing side, y downwards. A plain value; any thread.

namespace platform::ui {

struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace platform::ui
