#pragma once

// An outline that fills or clips a view's frame: a rectangle, a rounded rectangle with circular or
// continuous corners, the circle inscribed in the frame (centred), or a capsule (a rounded
// rectangle whose shorter sides are half circles). A plain value; any thread.

namespace platform::ui {

struct Shape {
    enum class Kind { rectangle, roundedRectangle, circle, capsule };
    // Continuous corners ease from the straight edge into the curve (a squircle-like corner) where
    // circular ones meet it with a quarter circle.
    enum class CornerStyle { circular, continuous };

    Kind kind = Kind::rectangle;
    double cornerRadius = 0;
    CornerStyle cornerStyle = CornerStyle::circular;

    static Shape rectangle() { return {}; }
    static Shape roundedRectangle(double cornerRadius, CornerStyle style = CornerStyle::circular) {
        return {Kind::roundedRectangle, cornerRadius, style};
    }
    static Shape circle() { return {Kind::circle, 0, CornerStyle::circular}; }
    static Shape capsule(CornerStyle style = CornerStyle::circular) {
        return {Kind::capsule, 0, style};
    }

    friend bool operator==(const Shape&, const Shape&) = default;
};

}  // namespace platform::ui
