#pragma once

// Tells a phone from a tablet by the device's interface idiom; a device of any other idiom is
// neither. Any thread.

#include "platform/system/Device.h"

namespace NuvKit {

class NuvGeneralUtils {
  public:
    NuvGeneralUtils() = delete;

    static bool isIphone() {
        return platform::system::Device::userInterfaceIdiom() ==
               platform::UserInterfaceIdiom::phone;
    }
    static bool isIpad() {
        return platform::system::Device::userInterfaceIdiom() == platform::UserInterfaceIdiom::pad;
    }
};

}  // namespace NuvKit
