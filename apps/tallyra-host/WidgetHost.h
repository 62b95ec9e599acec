#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/tallyra-host/HostCommandLine.h"
#include "platform/dispatch/Timer.h"
#include "widget/ConfigurationAppIntent.h"
#include "widget/Provider.h"
#include "widget/SimpleEntry.h"
#include "widget/TickerWidget.h"
#include "widget/WidgetTallyraBundle.h"

namespace tallyra::host {

// Stands in for the phone's widget host: creates the widget bundle (which schedules the start-up
// refresh), reads the widget definition, keeps each widget's chosen option identifiers and resolves
// them through the configuration's query, asks the provider for entries and renders them.
//
// Threads: everything here runs on the main thread, which runs the main queue while it waits; the
// provider and the query do their work on the shared executor. One host per process.
class WidgetHost {
  public:
    // Where the host's own diagnostics go (standard error in the executable), and where the
    // command's result goes when it is printed (the entry of `--json -`, the options): a descriptor
    // that the host does not close, or -1 when standard output was closed when the process started,
    // which makes printing the result an error. Console lines of the widget itself go to standard
    // output.
    explicit WidgetHost(std::ostream& diagnostics, int resultOutput = 1);

    // Runs one command; the result is the process's exit status.
    int execute(const HostCommandLine& line);

    // What a scheduled reload does: by default a timer on the main queue at the date. Tests that
    // run many cycles replace it to move the clock themselves.
    using Scheduler = std::function<platform::Timer(std::chrono::system_clock::time_point,
                                                    platform::Timer::Handler)>;
    void setScheduler(Scheduler scheduler) { scheduler_ = std::move(scheduler); }
    // Pixels per point of the images that `run` writes (3 unless a test asks for less).
    void setRunScale(double scale) { scale_ = scale; }

    // One configured widget on the host's screen.
    struct Widget {
        platform::WidgetFamily family;
        ConfigurationAppIntent configuration;
    };

    // The configuration that the identifiers of the command line resolve to, as the phone's host
    // resolves a widget's stored identifiers; says on the diagnostics stream what resolves to
    // nothing.
    ConfigurationAppIntent configure(const HostCommandLine& line);

    // Asks for one timeline and hands its entry and reload date to `done` on the main queue.
    void requestTimeline(
        const Widget& widget,
        std::function<void(SimpleEntry, std::chrono::system_clock::time_point)> done);

    // Renders the entry with the widget's content in its family's size; false (and a diagnostic)
    // when the file cannot be written.
    bool writePng(const SimpleEntry& entry, platform::WidgetFamily family, double scale,
                  const std::string& path);
    bool writeJson(const SimpleEntry& entry, platform::WidgetFamily family,
                   std::optional<std::chrono::system_clock::time_point> reloadAfter,
                   const std::string& path);

    // Prints the command's result; false (and a diagnostic that names `what`) when it cannot.
    bool printResult(std::string_view text, std::string_view what);

    // Runs the main queue until nothing is queued or in flight, at most `limit`; says on the
    // diagnostics stream what it waits for once the wait gets long, and when it gives up.
    void settle(std::chrono::duration<double> limit);

  private:
    int produceEntry(const HostCommandLine& line);
    int listOptions(const HostCommandLine& line);
    int keepRunning(const HostCommandLine& line);
    void scheduleNext(std::size_t index, std::chrono::system_clock::time_point date);
    void cycle(std::size_t index);

    // Waits for a value that a completion delivers, running the main queue meanwhile.
    template <class T>
    T waitFor(std::function<void(std::function<void(T)>)> start);

    std::ostream& diagnostics_;
    const int resultOutput_;
    WidgetTallyraBundle bundle_;
    // The widget's definition, read once from the bundle's body.
    TickerWidget::Configuration definition_;
    Provider provider_;
    Scheduler scheduler_;

    // State of `run`.
    std::vector<Widget> widgets_;
    std::map<std::size_t, platform::Timer> timers_;
    std::string outDirectory_;
    double scale_ = 3;
    bool stopping_ = false;
};

}  // namespace tallyra::host
