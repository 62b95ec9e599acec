#pragma once

// The rounded rectangle of the kit's cards and buttons: continuous corners, which ease from the
// straight edge into the curve as the phone's own do. A plain value; any thread.

#include "platform/ui/Shape.h"

namespace NuvKit {

inline platform::ui::Shape continuousCorners(double radius) {
    return platform::ui::Shape::roundedRectangle(radius,
                                                 platform::ui::Shape::CornerStyle::continuous);
}

}  // namespace NuvKit
