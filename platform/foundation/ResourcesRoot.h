#pragma once

// Where the bundles live. Any thread.

#include <filesystem>

namespace platform {

// The folder that TALLYRA_RESOURCES names, or `defaultResourcesRoot()` when it names none. Read
// from the environment on every call.
std::filesystem::path resourcesRoot();

// Where the bundles live when TALLYRA_RESOURCES names no folder: the build tree's resources for the
// programs and tests built beside the platform, the installed resources for a host app built
// against the installed kit. The definition is chosen when the program is linked (see
// platform/foundation/root/).
const char* defaultResourcesRoot();

}  // namespace platform
