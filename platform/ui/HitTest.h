#pragma once

// Finds what takes input at a point of a drawn tree, as it is drawn: after offsets, rotations and
// clips, skipping everything under a disabled view or drawn at opacity 0. Pure functions over a
// laid-out tree; call them on the thread that owns the tree.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/LaidOutView.h"
#include "platform/ui/Modifier.h"
#include "platform/ui/Point.h"

namespace platform::ui {

// A map from the canvas to the coordinates of a view that may be rotated: (x, y) goes to
// (a x + c y + tx, b x + d y + ty).
struct PointTransform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    Point apply(Point point) const {
        return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
    }
    // This map after `first`.
    PointTransform after(const PointTransform& first) const;
    // The map that undoes a clockwise turn by `degrees` about `anchor`.
    static PointTransform undoingRotation(double degrees, Point anchor);
};

// Whether what the view draws within its modifiers from `fromLayer` outward cannot be seen, and so
// takes no input: its transition has faded it out, or one of those modifiers is an opacity of 0.
// From layer 0 that is the view itself, its children and all laid on it; the background or overlay
// view of layer k cannot be seen when `drawsNothing(view, k + 1)`. A view that is leaving the tree
// is still drawn, though it takes no input either.
bool drawsNothing(const LaidOutView& view, std::size_t fromLayer = 0);

// One gesture of a view under the point.
struct GestureTarget {
    enum class Kind { tap, button, drag };
    Kind kind = Kind::tap;
    Modifier modifier;
    // The frame of the view the gesture is on, in that view's coordinates, and the map from the
    // canvas into them.
    Rect region;
    PointTransform toLocal;
    std::string identity;
    // A scroll view's drag carries what a wheel turned over the scroll view does.
    std::function<void(double dx, double dy)> onWheel;

    bool contains(Point canvasPoint) const;
    // A canvas point in the view's own coordinates, from its frame's top leading corner.
    Point local(Point canvasPoint) const;
};

// The gestures under `point`: those of the front-most view that has one there and those of every
// view around it, the outermost first. Overlays lie in front of the view they are laid on and
// backgrounds behind it. A scroll view whose content fits along its axis offers no drag, and so no
// wheel: the wheel goes to the innermost scroll view on the path that offers one.
std::vector<GestureTarget> gesturesAt(const LaidOutView& root, Point point);

// The centre of the first text drawn (front to back order does not matter: paint order) that reads
// exactly `text` and can be seen: not at opacity 0, not clipped away entirely, inside the canvas.
std::optional<Point> centreOfText(const LaidOutView& root, std::string_view text,
                                  const Rect& canvas);

}  // namespace platform::ui
