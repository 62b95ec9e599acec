#include "platform/ui/ShapePath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::ui {

namespace {

// How far a continuous corner eases into its curve: 0 is a quarter circle. This value looks like
// the phone's own corners.
constexpr double kSmoothing = 0.6;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// One corner, drawn in a frame of its own where the corner point is (0, 0), the path arrives along
// the x axis from (+p, 0) and leaves along the y axis to (0, +p). `map` turns such a point into
// the canvas.
struct CornerFrame {
    double cornerX;
    double cornerY;
    // Unit directions from the corner towards where the path comes from and where it goes.
    double fromX;
    double fromY;
    double toX;
    double toY;

    void point(double along, double into, double& x, double& y) const {
        x = cornerX + fromX * along + toX * into;
        y = cornerY + fromY * along + toY * into;
    }
};

void appendContinuousCorner(cairo_t* context, const CornerFrame& corner, double radius,
                            double smoothing) {
    // A circular arc in the middle, eased into the edges by two cubic curves that keep the
    // curvature from jumping where curve meets edge.
    const double p = (1 + smoothing) * radius;
    const double arcMeasure = 90 * (1 - smoothing);
    const double arcSectionLength =
        std::sin(radians(arcMeasure / 2)) * radius * std::numbers::sqrt2;
    const double angleAlpha = (90 - arcMeasure) / 2;
    const double p3ToP4 = radius * std::tan(radians(angleAlpha / 2));
    const double angleBeta = 45 * smoothing;
    const double c = p3ToP4 * std::cos(radians(angleBeta));
    const double d = c * std::tan(radians(angleBeta));
    const double b = (p - arcSectionLength - c - d) / 3;
    const double a = 2 * b;

    double x1, y1, x2, y2, x3, y3;
    corner.point(p - a, 0, x1, y1);
    corner.point(p - a - b, 0, x2, y2);
    corner.point(p - a - b - c, d, x3, y3);
    cairo_curve_to(context, x1, y1, x2, y2, x3, y3);

    if (arcMeasure > 0) {
        double centreX, centreY, endX, endY;
        corner.point(radius, radius, centreX, centreY);
        corner.point(d, p - a - b - c, endX, endY);
        const double start = std::atan2(y3 - centreY, x3 - centreX);
        const double end = std::atan2(endY - centreY, endX - centreX);
        cairo_arc(context, centreX, centreY, radius, start,
                  end < start ? end + 2 * std::numbers::pi : end);
    }

    corner.point(0, p - a - b, x1, y1);
    corner.point(0, p - a, x2, y2);
    corner.point(0, p, x3, y3);
    cairo_curve_to(context, x1, y1, x2, y2, x3, y3);
}

void appendRoundedRectangle(cairo_t* context, const Shape& shape, const Rect& frame) {
    const double shortest = std::min(frame.width, frame.height);
    const double radius = std::clamp(shape.cornerRadius, 0.0, shortest / 2);
    if (radius <= 0) {
        cairo_rectangle(context, frame.x, frame.y, frame.width, frame.height);
        return;
    }
    // The corners run clockwise on screen, starting at the top trailing one.
    const CornerFrame corners[] = {
        {frame.maxX(), frame.minY(), -1, 0, 0, 1},
        {frame.maxX(), frame.maxY(), 0, -1, -1, 0},
        {frame.minX(), frame.maxY(), 1, 0, 0, -1},
        {frame.minX(), frame.minY(), 0, 1, 1, 0},
    };
    cairo_new_sub_path(context);
    if (shape.cornerStyle == Shape::CornerStyle::continuous) {
        // The eased corner needs room along each edge; where the frame is too small it eases
        // less, down to a quarter circle.
        const double p = std::min((1 + kSmoothing) * radius, shortest / 2);
        const double smoothing = std::clamp(p / radius - 1, 0.0, kSmoothing);
        const double reach = (1 + smoothing) * radius;
        double x, y;
        corners[3].point(0, reach, x, y);
        cairo_move_to(context, x, y);
        for (const CornerFrame& corner : corners) {
            double startX, startY;
            corner.point(reach, 0, startX, startY);
            cairo_line_to(context, startX, startY);
            appendContinuousCorner(context, corner, radius, smoothing);
        }
    } else {
        const double pi = std::numbers::pi;
        cairo_arc(context, frame.maxX() - radius, frame.minY() + radius, radius, -pi / 2, 0);
        cairo_arc(context, frame.maxX() - radius, frame.maxY() - radius, radius, 0, pi / 2);
        cairo_arc(context, frame.minX() + radius, frame.maxY() - radius, radius, pi / 2, pi);
        cairo_arc(context, frame.minX() + radius, frame.minY() + radius, radius, pi, 3 * pi / 2);
    }
    cairo_close_path(context);
}

}  // namespace

void appendShapePath(cairo_t* context, const Shape& shape, const Rect& frame) {
    switch (shape.kind) {
        case Shape::Kind::rectangle:
            cairo_rectangle(context, frame.x, frame.y, frame.width, frame.height);
            return;
        case Shape::Kind::roundedRectangle:
            appendRoundedRectangle(context, shape, frame);
            return;
        case Shape::Kind::circle: {
            const double radius = std::min(frame.width, frame.height) / 2;
            cairo_new_sub_path(context);
            cairo_arc(context, frame.midX(), frame.midY(), std::max(0.0, radius), 0,
                      2 * std::numbers::pi);
            cairo_close_path(context);
            return;
        }
        case Shape::Kind::capsule:
            appendRoundedRectangle(
                context,
                Shape::roundedRectangle(std::min(frame.width, frame.height) / 2, shape.cornerStyle),
                frame);
            return;
    }
}

}  // namespace platform::ui
