/*
 * Gives the one application-wide proxy, made on the first call and shared by every later caller.
 */
#include "platform/system/NavigationBarAppearanceProxy.h"

#include "platform/dispatch/Immortal.h"

namespace platform::system {

NavigationBarAppearanceProxy& NavigationBarAppearanceProxy::shared() {
    static Immortal<NavigationBarAppearanceProxy> proxy;
    return proxy.get();
}

}  // namespace platform::system
