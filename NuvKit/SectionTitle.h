#pragma once

// The kit's section title, as the settings screen and the more-applications list draw it: `title`
// looked up in the main bundle's string table (a text that is no key there stays as it is), then
// upper-cased, in the kit's light text colour, at the leading edge. Main thread.

#include <string>

#include "platform/ui/View.h"

namespace NuvKit {

platform::ui::View sectionTitle(const std::string& title);

}  // namespace NuvKit
