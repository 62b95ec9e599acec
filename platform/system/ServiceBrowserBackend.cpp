#include "platform/system/ServiceBrowserBackend.h"

#include <utility>

#include "platform/system/AvahiServiceBrowserBackend.h"
#include "platform/system/BackendInstallation.h"

namespace platform::system {

void ServiceBrowserBackend::install(std::shared_ptr<ServiceBrowserBackend> backend) {
    BackendInstallation<ServiceBrowserBackend>::shared().install(std::move(backend));
}

std::shared_ptr<ServiceBrowserBackend> ServiceBrowserBackend::installed() {
    return BackendInstallation<ServiceBrowserBackend>::shared().get(
        [] { return std::make_shared<AvahiServiceBrowserBackend>(); });
}

}  // namespace platform::system
