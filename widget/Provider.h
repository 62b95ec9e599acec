#pragma once

// Answers the widget host's requests for one configured widget: a fixed placeholder, and snapshot
// and timeline entries whose rows are computed from the shared currency list.
//
// Threads: placeholder() runs on the caller's thread. snapshot() and timeline() post their work to
// the shared concurrent executor and hand the result to the completion from there, exactly once.
// The provider holds nothing: every request reads its configuration and the shared list. A
// timeline starts a refresh, and so does every rate computed while the list is empty; none waits
// for one.

#include <chrono>
#include <functional>
#include <string_view>

#include "platform/widgets/AppIntentTimelineProvider.h"
#include "platform/widgets/Timeline.h"
#include "platform/widgets/TimelineProviderContext.h"
#include "widget/ConfigurationAppIntent.h"
#include "widget/SimpleEntry.h"

namespace tallyra {

class Provider final
    : public platform::AppIntentTimelineProvider<ConfigurationAppIntent, SimpleEntry> {
  public:
    // How long the host shows a timeline before it asks for the next.
    static constexpr std::chrono::minutes reloadInterval{15};

    // Now, the initial configuration and three sample rows; reads no list.
    SimpleEntry placeholder(const platform::TimelineProviderContext& context) const override;
    void snapshot(const ConfigurationAppIntent& configuration,
                  const platform::TimelineProviderContext& context,
                  EntryCompletion completion) const override;
    void timeline(const ConfigurationAppIntent& configuration,
                  const platform::TimelineProviderContext& context,
                  TimelineCompletion completion) const override;

    // The work of a snapshot on the calling thread: one row per configured target, rates computed
    // one after another, the date taken after the last.
    static SimpleEntry makeEntry(const ConfigurationAppIntent& configuration);
    // The work of a timeline on the calling thread: starts a refresh, then one entry as the
    // snapshot makes it, to be followed by another request 15 minutes after its date.
    static platform::Timeline<SimpleEntry> makeTimeline(
        const ConfigurationAppIntent& configuration);

    // Units of `to` for one unit of `from` (codes, first listed record of each); 0 when either is
    // not listed or the base's price is not above zero. An empty list starts a refresh first.
    static double rate(std::string_view from, std::string_view to);

    // What dates the entries: the system clock, unless a test sets another (an empty function
    // puts the system clock back). Safe from any thread; a request under way reads one or the
    // other. The product never sets it.
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static void setClockForTesting(Clock clock);

  private:
    static std::chrono::system_clock::time_point now();
};

}  // namespace tallyra
