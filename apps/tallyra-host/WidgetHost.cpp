/*
 * Runs the parsed commands against the widget. produceEntry asks the provider for one placeholder,
 * snapshot or timeline entry and writes it as PNG and JSON. listOptions prints the currency
 * query's options. keepRunning keeps one widget per family and rewrites its files at each reload
 * date until a signal arrives. Every wait runs the main queue: settle drains it within a time
 * limit around each command, and waitFor spins it until a provider completion arrives. During run,
 * widgets_, timers_ and stopping_ tie cycle, scheduleNext and the signal handler together.
 */
#include "apps/tallyra-host/WidgetHost.h"

#include <boost/json.hpp>
#include <csignal>
#include <filesystem>
#include <future>
#include <iostream>
#include <thread>

#include "apps/tallyra-host/EntryJson.h"
#include "platform/dispatch/ConcurrentExecutor.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/SignalWatcher.h"
#include "platform/foundation/FileReplacement.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/Views.h"
#include "platform/widgets/WidgetFamilySize.h"
#include "widget/CurrencyQuery.h"
#include "widget/Provider.h"
#include "widget/TickerWidget.h"
#include "widget/rates/APIClient.h"

namespace tallyra::host {

namespace {

using Clock = std::chrono::system_clock;

// Converts fractional seconds to the steady clock's tick type that the main queue's run calls
// take; duration_cast drops any fraction below one tick.
std::chrono::steady_clock::duration steady(std::chrono::duration<double> seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(seconds);
}

// The context each provider request gets: the family and that family's display size.
platform::TimelineProviderContext contextFor(platform::WidgetFamily family) {
    platform::TimelineProviderContext context;
    context.family = family;
    context.displaySize = platform::displaySize(family);
    return context;
}

}  // namespace

// definition_ is built from bundle_, and provider_ from definition_, so these initializers depend
// on the members being declared in that order in the header. The default scheduler arms a
// platform::Timer at the wall-clock date; setScheduler replaces it.
WidgetHost::WidgetHost(std::ostream& diagnostics, int resultOutput)
    : diagnostics_(diagnostics),
      resultOutput_(resultOutput),
      definition_(bundle_.body().body()),
      provider_(definition_.provider()),
      scheduler_([](Clock::time_point date, platform::Timer::Handler handler) {
          return platform::Timer::at(date, std::move(handler));
      }) {}

void WidgetHost::settle(std::chrono::duration<double> limit) {
    using platform::MainQueue;
    // A wait longer than this is worth a word: the service may take up to a minute to answer.
    const std::chrono::duration<double> quietWait = std::chrono::seconds(2);
    // The first phase lasts at most 2 seconds. A limit of 65 waits up to 2 seconds here and then
    // up to 63 more; a limit of 2 or less is this single phase.
    auto outcome = MainQueue::runUntilIdle(steady(std::min(limit, quietWait)));
    // Only a wait that may go on past the quiet phase gets a message, and the message names the
    // rates service when HTTP transfers are in flight.
    if (outcome == MainQueue::RunOutcome::deadlineReached && limit > quietWait) {
        diagnostics_ << "tallyra-host: waiting for "
                     << (platform::HttpClient::shared().transfersInFlight() > 0
                             ? "the rates service at " + APIClient::serviceOrigin() + " to answer"
                             : std::string("work in flight to finish"))
                     << " (at most " << (limit - quietWait).count() << " more seconds)\n";
        // The second phase takes the remainder, so the two phases together never exceed limit.
        outcome = MainQueue::runUntilIdle(steady(limit - quietWait));
    }
    // A run that was stopped (a second stop signal) says so where it was stopped.
    if (outcome == MainQueue::RunOutcome::deadlineReached) {
        diagnostics_ << "tallyra-host: the system did not settle within " << limit.count()
                     << " seconds; going on\n";
    }
}

template <class T>
T WidgetHost::waitFor(std::function<void(std::function<void(T)>)> start) {
    // The promise is held by shared pointer, so every copy of the completion sets the same
    // promise.
    auto promise = std::make_shared<std::promise<T>>();
    std::future<T> future = promise->get_future();
    start([promise](T value) { promise->set_value(std::move(value)); });
    // The main queue keeps running: refreshes that the request starts are applied meanwhile.
    while (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        platform::MainQueue::runFor(std::chrono::milliseconds(2));
    }
    return future.get();
}

ConfigurationAppIntent WidgetHost::configure(const HostCommandLine& line) {
    ConfigurationAppIntent configuration;
    // With neither --base nor --target, the default intent is returned untouched and no query
    // runs.
    if (!line.base && line.targets.empty()) {
        return configuration;  // a new widget: the intent's initial values, which need no list
    }

    // The widget's stored identifiers: the initial ones, replaced by those given.
    std::vector<std::optional<std::string>> identifiers = {"USD", "EUR", "GBP", "JPY"};
    if (line.base) {
        identifiers[0] = *line.base;
    }
    // Any --target replaces all three slots. `--target CHF` gives CHF and two empty slots, because
    // a slot past the given targets becomes nullopt.
    if (!line.targets.empty()) {
        for (std::size_t slot = 0; slot < 3; ++slot) {
            identifiers[slot + 1] = slot < line.targets.size()
                                        ? std::optional<std::string>(line.targets[slot])
                                        : std::nullopt;
        }
    }

    const char* titles[] = {"Base Currency", "Target Currency 1", "Target Currency 2",
                            "Target Currency 3"};
    std::vector<std::optional<CurrencyOption>> resolved(4);
    // Identifiers are queried one at a time, blocking on each future. An empty slot is skipped and
    // stays nullopt in resolved.
    for (std::size_t index = 0; index < identifiers.size(); ++index) {
        if (!identifiers[index]) {
            continue;
        }
        const std::string identifier = *identifiers[index];
        // The query runs on the executor, as the phone's host asks it.
        auto found = platform::ConcurrentExecutor::shared()
                         .submit([identifier] { return CurrencyQuery().entities({identifier}); })
                         .get();
        // A failed query and an empty answer are treated alike: the slot holds no value and a
        // diagnostic names it. When several options match, the first is taken.
        if (found && !found.value().empty()) {
            resolved[index] = found.value().front();
        } else {
            diagnostics_ << "tallyra-host: \"" << identifier
                         << "\" resolves to no currency option; " << titles[index]
                         << " holds no value\n";
        }
    }
    // All four setters are called, so an unresolved slot is explicitly set to empty rather than
    // left at the intent's initial value.
    configuration.setBaseCurrency(resolved[0]);
    configuration.setTargetCurrency1(resolved[1]);
    configuration.setTargetCurrency2(resolved[2]);
    configuration.setTargetCurrency3(resolved[3]);
    return configuration;
}

void WidgetHost::requestTimeline(const Widget& widget,
                                 std::function<void(SimpleEntry, Clock::time_point)> done) {
    // The provider's completion is posted back to the main queue before done runs. The reload date
    // is the policy's date, or the first entry's date when the policy gives none.
    provider_.timeline(widget.configuration, contextFor(widget.family),
                       [done = std::move(done)](platform::Timeline<SimpleEntry> timeline) {
                           platform::MainQueue::async([done, timeline = std::move(timeline)] {
                               const SimpleEntry& entry = timeline.entries.front();
                               done(entry, timeline.policy.date().value_or(entry.date));
                           });
                       });
}

// Rendering and writing can each fail; either failure gives a diagnostic and false.
bool WidgetHost::writePng(const SimpleEntry& entry, platform::WidgetFamily family, double scale,
                          const std::string& path) {
    platform::ui::Environment environment;
    environment.widgetFamily = family;
    auto image = platform::ui::Renderer::render(definition_.content(entry, family),
                                                platform::displaySize(family), environment, scale);
    if (!image) {
        diagnostics_ << "tallyra-host: cannot render the entry: " << image.error().message << "\n";
        return false;
    }
    if (const auto error = image.value().writePng(path)) {
        diagnostics_ << "tallyra-host: " << error->message << "\n";
        return false;
    }
    return true;
}

bool WidgetHost::writeJson(const SimpleEntry& entry, platform::WidgetFamily family,
                           std::optional<Clock::time_point> reloadAfter, const std::string& path) {
    // The text ends with a newline whether it goes to a file or to standard output.
    const std::string text = boost::json::serialize(entryJson(entry, family, reloadAfter)) + "\n";
    // "-" sends the JSON to the result descriptor instead of a file.
    if (path == "-") {
        return printResult(text, "the entry");
    }
    if (const auto error = platform::replaceFile(path, text)) {
        diagnostics_ << "tallyra-host: cannot write " << path << ": " << error->message() << "\n";
        return false;
    }
    return true;
}

bool WidgetHost::printResult(std::string_view text, std::string_view what) {
    // -1 is main's marker for a standard output that was closed at start.
    if (resultOutput_ < 0) {
        diagnostics_ << "tallyra-host: cannot write " << what
                     << " to standard output: it was closed when tallyra-host started\n";
        return false;
    }
    if (const auto error = platform::writeAll(resultOutput_, text)) {
        diagnostics_ << "tallyra-host: cannot write " << what
                     << " to standard output: " << error->message() << "\n";
        return false;
    }
    return true;
}

// Status 2 for help matches the status main gives usage errors.
int WidgetHost::execute(const HostCommandLine& line) {
    switch (line.command) {
        case HostCommandLine::Command::timeline:
        case HostCommandLine::Command::snapshot:
        case HostCommandLine::Command::placeholder:
            return produceEntry(line);
        case HostCommandLine::Command::options:
            return listOptions(line);
        case HostCommandLine::Command::run:
            return keepRunning(line);
        case HostCommandLine::Command::help:
            break;  // main answers help without making a host
    }
    return 2;
}

int WidgetHost::produceEntry(const HostCommandLine& line) {
    // Only the first family is used; parse already allows at most one for these commands.
    const platform::WidgetFamily family =
        line.families.empty() ? platform::WidgetFamily::systemSmall : line.families.front();
    const auto& families = definition_.families();
    // A family the definition does not list is refused with status 2 before any waiting.
    if (std::find(families.begin(), families.end(), family) == families.end()) {
        diagnostics_ << "tallyra-host: the widget does not offer the family " << familyName(family)
                     << "\n";
        return 2;
    }

    // Let the start-up refresh land before the identifiers are resolved.
    settle(line.settle);
    const Widget widget{family, configure(line)};
    const Provider& provider = provider_;
    const platform::TimelineProviderContext context = contextFor(family);

    // reloadAfter stays empty for placeholder and snapshot; only a timeline carries a reload
    // policy.
    SimpleEntry entry;
    std::optional<Clock::time_point> reloadAfter;
    switch (line.command) {
        case HostCommandLine::Command::placeholder:
            // The placeholder is returned directly, so no waitFor is needed.
            entry = provider.placeholder(context);
            break;
        case HostCommandLine::Command::snapshot:
            entry = waitFor<SimpleEntry>([&](std::function<void(SimpleEntry)> done) {
                provider.snapshot(widget.configuration, context, std::move(done));
            });
            break;
        default: {
            auto timeline = waitFor<platform::Timeline<SimpleEntry>>(
                [&](std::function<void(platform::Timeline<SimpleEntry>)> done) {
                    provider.timeline(widget.configuration, context, std::move(done));
                });
            // Only the timeline's first entry is written.
            entry = timeline.entries.front();
            reloadAfter = timeline.policy.date();
            break;
        }
    }

    // Each write is attempted even if the one before it failed, because the write call comes
    // before `&& written`. The status is 1 if either write failed.
    bool written = true;
    if (line.pngPath) {
        written = writePng(entry, family, line.scale, *line.pngPath) && written;
    }
    if (line.jsonPath) {
        written = writeJson(entry, family, reloadAfter, *line.jsonPath) && written;
    }
    // A refresh that the request started is stored before the process ends.
    settle(line.settle);
    return written ? 0 : 1;
}

int WidgetHost::listOptions(const HostCommandLine& line) {
    // Settles first so that the start-up refresh lands before the query runs.
    settle(line.settle);
    auto found = platform::ConcurrentExecutor::shared()
                     .submit([&line] {
                         CurrencyQuery query;
                         if (!line.resolve.empty()) {
                             return query.entities(line.resolve);
                         }
                         if (line.search) {
                             return query.entitiesMatching(*line.search);
                         }
                         return query.suggestedEntities();
                     })
                     .get();
    // A failed query writes nothing to the result output.
    if (!found) {
        diagnostics_ << "tallyra-host: the query failed: " << found.error().message << "\n";
        return 1;
    }
    // Each requested identifier missing from the answer gets a diagnostic, yet the status stays 0
    // if printing succeeds.
    for (const std::string& identifier : line.resolve) {
        const bool resolved =
            std::any_of(found.value().begin(), found.value().end(),
                        [&](const CurrencyOption& option) { return option.id == identifier; });
        if (!resolved) {
            diagnostics_ << "tallyra-host: \"" << identifier
                         << "\" resolves to no currency option\n";
        }
    }
    // One line per option: an option with id EUR gives "EUR", a tab, its resolved title and a
    // newline.
    std::string lines;
    for (const CurrencyOption& option : found.value()) {
        lines += option.id + '\t' + option.displayRepresentation().title.resolve() + '\n';
    }
    return printResult(lines, "the options") ? 0 : 1;
}

// One step of the run loop for a widget: ask for a timeline, write both files, then schedule the
// next step at the reload date. stopping_ is checked both here and when the completion arrives, so
// a signal in between prevents both the writes and the rescheduling.
void WidgetHost::cycle(std::size_t index) {
    if (stopping_) {
        return;
    }
    requestTimeline(widgets_[index], [this, index](SimpleEntry entry, Clock::time_point reload) {
        if (stopping_) {
            return;
        }
        const Widget& widget = widgets_[index];
        // Files are named after the family, such as out/widget-systemSmall.png and .json, and each
        // cycle overwrites them.
        const std::string stem =
            (std::filesystem::path(outDirectory_) / ("widget-" + familyName(widget.family)))
                .string();
        const bool png = writePng(entry, widget.family, scale_, stem + ".png");
        const bool json = writeJson(entry, widget.family, reload, stem + ".json");
        // The success line is printed only when both writes succeed, because the writers already
        // report their own failures. The next timeline is scheduled either way.
        if (png && json) {
            diagnostics_ << "tallyra-host: " << familyName(widget.family) << " entry of "
                         << isoDate(entry.date) << " written to " << stem
                         << ".png; next timeline at " << isoDate(reload) << "\n";
        }
        scheduleNext(index, reload);
    });
}

void WidgetHost::scheduleNext(std::size_t index, Clock::time_point date) {
    // insert_or_assign replaces this widget's earlier timer, keeping at most one timer per index.
    timers_.insert_or_assign(index, scheduler_(date, [this, index] { cycle(index); }));
}

int WidgetHost::keepRunning(const HostCommandLine& line) {
    // Without --family, the host makes one widget for each family the definition offers.
    std::vector<platform::WidgetFamily> families = line.families;
    if (families.empty()) {
        families = definition_.families();
    }
    outDirectory_ = line.outDirectory;
    std::error_code error;
    // The error_code overload reports failure instead of throwing, and a directory that already
    // exists is not an error.
    std::filesystem::create_directories(outDirectory_, error);
    if (error) {
        diagnostics_ << "tallyra-host: cannot create " << outDirectory_ << ": " << error.message()
                     << "\n";
        return 1;
    }

    settle(line.settle);
    // The configuration is resolved once and shared by every widget.
    const ConfigurationAppIntent configuration = configure(line);
    for (const platform::WidgetFamily family : families) {
        widgets_.push_back(Widget{family, configuration});
    }

    // The watcher lives until keepRunning returns, so it also covers the final settle. The first
    // signal sets stopping_, clears timers_ so that no reload fires, and stops the queue; a second
    // signal stops the queue again.
    platform::SignalWatcher signals({SIGINT, SIGTERM}, [this](int) {
        if (stopping_) {
            // The second signal: the wait for what is in flight ends too.
            diagnostics_ << "tallyra-host: stopping at once, without waiting for what is in "
                            "flight\n";
            platform::MainQueue::stop();
            return;
        }
        diagnostics_ << "tallyra-host: stopping (a second signal stops at once)\n";
        stopping_ = true;
        timers_.clear();
        platform::MainQueue::stop();
    });
    // Every widget starts its first cycle at once; later cycles come from their timers.
    for (std::size_t index = 0; index < widgets_.size(); ++index) {
        cycle(index);
    }
    // Returns only once the queue is stopped, which the signal handler does.
    platform::MainQueue::run();
    // What is in flight lands (and is stored) before the process ends.
    settle(std::min(line.settle, std::chrono::duration<double>(5)));
    // Status 0 after a signal, even if some writes failed during the run.
    return 0;
}

}  // namespace tallyra::host
