#include "platform/system/AdBackend.h"

#include <utility>

#include "platform/system/DesktopAdBackend.h"
#include "platform/system/Installed.h"

namespace platform::system {

using InstalledAdBackend = Installed<AdBackend, DesktopAdBackend>;

std::shared_ptr<AdBackend> AdBackend::installed() {
    return InstalledAdBackend::process().get();
}

void AdBackend::install(std::shared_ptr<AdBackend> backend) {
    InstalledAdBackend::process().install(std::move(backend));
}

std::optional<AdError> AdBackend::willPresent(const AppOpenAd&) {
    return std::nullopt;
}

}  // namespace platform::system
