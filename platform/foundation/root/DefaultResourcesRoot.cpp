// The folder that `defaultResourcesRoot` names, given at compile time: the build tree's resources,
// or, compiled into a host app built against the installed kit, the installed ones.
#include "platform/foundation/ResourcesRoot.h"

#ifndef TALLYRA_DEFAULT_RESOURCES_DIR
#error "TALLYRA_DEFAULT_RESOURCES_DIR names the resources folder; the build defines it"
#endif

namespace platform {

const char* defaultResourcesRoot() {
    return TALLYRA_DEFAULT_RESOURCES_DIR;
}

}  // namespace platform
