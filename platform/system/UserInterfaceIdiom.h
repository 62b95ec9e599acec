#pragma once

#include "platform/foundation/UserInterfaceIdiom.h"

namespace platform::system {

// The kind of device the interface is laid out for: the foundation's value, which views read too.
using platform::UserInterfaceIdiom;

}  // namespace platform::system
