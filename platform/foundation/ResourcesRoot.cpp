#include "platform/foundation/ResourcesRoot.h"

#include <cstdlib>

namespace platform {

std::filesystem::path resourcesRoot() {
    if (const char* root = std::getenv("TALLYRA_RESOURCES"); root != nullptr && root[0] != '\0') {
        return root;
    }
    return defaultResourcesRoot();
}

}  // namespace platform
