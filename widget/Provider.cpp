#include "widget/Provider.h"

#include <atomic>
#include <memory>
#include <utility>

#include "platform/dispatch/ConcurrentExecutor.h"
#include "widget/rates/CurrencyManager.h"

namespace tallyra {

namespace {

// Swapped whole, so that a request on the executor sees one clock or the other.
std::shared_ptr<const Provider::Clock>& clockForTesting() {
    static std::shared_ptr<const Provider::Clock> clock;
    return clock;
}

}  // namespace

void Provider::setClockForTesting(Clock clock) {
    std::atomic_store(&clockForTesting(),
                      clock ? std::make_shared<const Clock>(std::move(clock)) : nullptr);
}

std::chrono::system_clock::time_point Provider::now() {
    if (const auto clock = std::atomic_load(&clockForTesting())) {
        return (*clock)();
    }
    return std::chrono::system_clock::now();
}

SimpleEntry Provider::placeholder(const platform::TimelineProviderContext&) const {
    return SimpleEntry{
        now(),
        ConfigurationAppIntent(),
        {
            {"EUR", "Euro", 0.85},
            {"TRY", "Turkish Lira", 32.5},
            {"JPY", "Japanese Yen", 145.3},
        },
    };
}

void Provider::snapshot(const ConfigurationAppIntent& configuration,
                        const platform::TimelineProviderContext&,
                        EntryCompletion completion) const {
    platform::ConcurrentExecutor::shared().async(
        [configuration, completion = std::move(completion)] {
            completion(makeEntry(configuration));
        });
}

void Provider::timeline(const ConfigurationAppIntent& configuration,
                        const platform::TimelineProviderContext&,
                        TimelineCompletion completion) const {
    platform::ConcurrentExecutor::shared().async(
        [configuration, completion = std::move(completion)] {
            completion(makeTimeline(configuration));
        });
}

SimpleEntry Provider::makeEntry(const ConfigurationAppIntent& configuration) {
    std::vector<ConversionData> rows;
    if (const auto& base = configuration.baseCurrency()) {
        for (const auto* target :
             {&configuration.targetCurrency1(), &configuration.targetCurrency2(),
              &configuration.targetCurrency3()}) {
            if (*target) {
                rows.push_back({(*target)->symbol, (*target)->name, rate(base->id, (*target)->id)});
            }
        }
    }
    // Taken after the rates, so the entry never claims a time before its numbers.
    return SimpleEntry{now(), configuration, std::move(rows)};
}

platform::Timeline<SimpleEntry> Provider::makeTimeline(
    const ConfigurationAppIntent& configuration) {
    CurrencyManager::shared().fetchCurrencies();
    SimpleEntry entry = makeEntry(configuration);
    const auto reload = entry.date + reloadInterval;
    return platform::Timeline<SimpleEntry>{{std::move(entry)},
                                           platform::TimelineReloadPolicy::after(reload)};
}

double Provider::rate(std::string_view from, std::string_view to) {
    CurrencyManager& manager = CurrencyManager::shared();
    const auto list = manager.dataset.get();
    if (!list || list->empty()) {
        manager.fetchCurrencies();
    }
    const auto base = manager.currency(from);
    const auto target = manager.currency(to);
    if (!base || !target) {
        return 0.0;
    }
    // Written so that a price that is not a number also gives 0.
    if (base->price > 0.0) {
        return target->price / base->price;
    }
    return 0.0;
}

}  // namespace tallyra
