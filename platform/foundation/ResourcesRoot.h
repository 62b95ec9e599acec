#pragma once

// Where the bundles live when TALLYRA_RESOURCES names no folder: the build tree's resources for the
// programs and tests built beside the platform, the installed resources for a host app built
// against the installed kit. The definition is chosen when the program is linked (see
// platform/foundation/root/). Any thread.

namespace platform {

const char* defaultResourcesRoot();

}  // namespace platform
