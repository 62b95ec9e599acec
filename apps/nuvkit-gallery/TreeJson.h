#pragma once

// The laid-out tree as JSON, for tests and people to read: each node with its kind, its frame
// [x, y, width, height] in points where it is drawn, the text it shows, the symbol it draws,
// whether it is hidden (drawn at opacity 0, or inside such a view), the views painted behind it
// and its children. Pure.

#include <string>

#include "platform/ui/LaidOutView.h"

namespace nuvkit::gallery {

std::string treeJson(const platform::ui::LaidOutView& root);

}  // namespace nuvkit::gallery
