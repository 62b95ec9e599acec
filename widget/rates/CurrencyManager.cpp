#include "widget/rates/CurrencyManager.h"

#include <string>

#include "NuvKit/StructHelper.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Text.h"
#include "platform/http/HttpClient.h"
#include "widget/rates/APIClient.h"
#include "widget/rates/AlertManager.h"
#include "widget/rates/CurrencyModelResponse.h"

namespace tallyra {

CurrencyManager& CurrencyManager::shared() {
    static CurrencyManager instance;
    return instance;
}

CurrencyManager::CurrencyManager() : dataset(std::make_shared<const List>()) {}

void CurrencyManager::setRequestAdjusterForTesting(
    std::function<void(platform::HttpRequest&)> adjuster) {
    std::atomic_store(&requestAdjuster_,
                      adjuster ? std::make_shared<const Adjuster>(std::move(adjuster)) : nullptr);
}

void CurrencyManager::fetchCurrencies() {
    ++fetchCount_;
    auto request = APIClient::makeRequest(std::nullopt, "");
    if (!request) {
        // Nothing to send: the failure path runs at once, on this thread, with the builder's error
        // (already one of a request that failed to build).
        completeWithFailure(request.error());
        return;
    }
    if (const auto adjuster = std::atomic_load(&requestAdjuster_)) {
        (*adjuster)(request.value());
    }
    platform::HttpClient::shared().sendDecodable<CurrencyModelResponse>(
        std::move(request).value(), platform::StatusValidation::successRange,
        [this](platform::Result<CurrencyModelResponse, platform::HttpError> outcome) {
            if (outcome) {
                completeWithSuccess(std::move(outcome).value().data);
            } else {
                completeWithFailure(outcome.error());
            }
        });
}

void CurrencyManager::completeWithSuccess(List list) {
    orderByName(list);
    auto published = std::make_shared<const List>(std::move(list));
    dataset.set(published);
    NuvKit::StructHelper::saveStruct(*published, std::string(storageKey));
}

void CurrencyManager::completeWithFailure(const platform::HttpError& error) {
    auto restored = NuvKit::StructHelper::loadStruct<CurrencyModel>(storageKey);
    dataset.set(std::make_shared<const List>(restored));
    // The restored list is ordered in place: a second change of the published list.
    orderByName(restored);
    dataset.set(std::make_shared<const List>(std::move(restored)));

    const char* key = dataset.get()->empty() ? "ERROR_LOAD_DATA" : "Offline Mode Active";
    AlertManager& alert = AlertManager::shared();
    alert.message.set(platform::Bundle::main().localizedString(key));
    alert.isShow.set(true);

    platform::Console::writeLine("Error: " + error.description());
}

std::optional<CurrencyModel> CurrencyManager::currency(std::string_view symbol) const {
    const ListPointer list = dataset.get();
    for (const CurrencyModel& record : *list) {
        if (platform::Text::canonicallyEqual(record.symbol, symbol)) {
            return record;
        }
    }
    return std::nullopt;
}

}  // namespace tallyra
