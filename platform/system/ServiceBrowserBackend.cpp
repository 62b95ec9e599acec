/*
 * Stores and returns the process-wide browser backend through one `Installed` slot, which
 * `install` fills and `installed` reads; both name the Avahi backend as its second type.
 */
#include "platform/system/ServiceBrowserBackend.h"

#include <utility>

#include "platform/system/AvahiServiceBrowserBackend.h"
#include "platform/system/Installed.h"

namespace platform::system {

void ServiceBrowserBackend::install(std::shared_ptr<ServiceBrowserBackend> backend) {
    Installed<ServiceBrowserBackend, AvahiServiceBrowserBackend>::process().install(
        std::move(backend));
}

std::shared_ptr<ServiceBrowserBackend> ServiceBrowserBackend::installed() {
    return Installed<ServiceBrowserBackend, AvahiServiceBrowserBackend>::process().get();
}

}  // namespace platform::system
