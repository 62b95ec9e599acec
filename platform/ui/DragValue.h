#pragma once

// Where a drag stands: where the finger went down and where it is now, in the coordinate space the
// gesture asked for, and where it would come to rest at its current speed. A plain value; the main
// thread hands it to the gesture's actions.

#include "platform/ui/Point.h"
#include "platform/ui/Size.h"

namespace platform::ui {

struct DragValue {
    Point startLocation;
    Point location;
    // location - startLocation.
    Size translation;
    // Where the finger would end if it went on for a while at its present speed and slowed down.
    Point predictedEndLocation;
    Size predictedEndTranslation;
    // Seconds on the frame clock.
    double time = 0;
    // The size of the view the gesture is on.
    Size size;
};

}  // namespace platform::ui
