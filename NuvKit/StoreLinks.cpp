#include "NuvKit/StoreLinks.h"

#include "platform/foundation/ConfiguredOrigin.h"

namespace NuvKit {

namespace {

constexpr std::string_view defaultStoreOrigin = "https://apps.tallyra.app";

}  // namespace

std::string StoreLinks::storeOrigin() {
    return platform::configuredOrigin("TALLYRA_STORE_ORIGIN", defaultStoreOrigin);
}

std::string StoreLinks::appPagePrefix() {
    return storeOrigin() + "/app/";
}

std::string StoreLinks::developerPage() {
    return storeOrigin() + "/developer/id" + std::string(developerNumber);
}

}  // namespace NuvKit
