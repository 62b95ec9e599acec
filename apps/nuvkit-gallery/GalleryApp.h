#pragma once

// Runs one gallery command: lists the screens, or shows one without a window (render) or in one
// (window). It stands in for a host app: it names its own main bundle, chooses the system's
// back-ends (recording ones without a window, the desktop's with one), reports every effect on
// the platform as a line, and hosts the screen in a view host whose frame clock only the script
// moves. Main thread.

#include <iosfwd>

#include "apps/nuvkit-gallery/GalleryCommandLine.h"

namespace nuvkit::gallery {

// The exit status: 0 done, 1 a step or a file failed, 2 a usage error.
int runGallery(const GalleryCommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace nuvkit::gallery
