#pragma once

// The host app's identity as the kit knows it: its store id and its name. Both are empty until the
// first settings screen is made, and every settings screen made afterwards overwrites both, the
// last one winning for every reader. The rate and share actions, the feedback mail and the
// more-applications list read them. Main thread only; no lock guards them.

#include <string>

namespace NuvKit {

extern std::string currentAppId;
extern std::string currentAppName;

}  // namespace NuvKit
