/*
 * Defines the two shared identity strings that the header declares.
 */
#include "NuvKit/AppIdentity.h"

namespace NuvKit {

std::string currentAppId;
std::string currentAppName;

}  // namespace NuvKit
