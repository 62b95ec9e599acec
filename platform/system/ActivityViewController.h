#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/ActivityItem.h"
#include "platform/ui/EnvironmentValues.h"
#include "platform/ui/ViewRepresentable.h"

namespace platform::system {

// The share sheet. The desktop has no share service of its own, so the system draws the sheet
// itself: the items at the top, then one row per activity that suits them, each run through a
// system service:
//   - Copy: the items' texts, one a line, to the clipboard (`Pasteboard`);
//   - Open: the first address with a scheme, through the application object (`Application`);
//   - Mail: a draft whose body holds the items' texts, to the mail client (`MailComposer`).
// An activity that succeeds (a mail draft the person cancelled included) ends the sheet through its
// dismiss action; one that fails keeps the sheet and shows why, so another can be chosen. The
// close button ends it without an activity.
//
// Threads: main thread only. Make it with `std::make_shared`: a service's answer reaches the
// sheet only while someone holds it.
class ActivityViewController final : public platform::ui::PlatformView,
                                     public std::enable_shared_from_this<ActivityViewController> {
  public:
    enum class ActivityType { copyToPasteboard, open, mail };
    // Told once, when the sheet ends: the activity (none when closed without one) and whether it
    // was carried out.
    using CompletionWithItemsHandler =
        std::function<void(std::optional<ActivityType> activity, bool completed)>;

    explicit ActivityViewController(std::vector<ActivityItem> activityItems);

    const std::vector<ActivityItem>& activityItems() const { return items_; }
    // The activities offered, in the order of their rows.
    std::vector<ActivityType> activities() const;
    // How the sheet leaves the screen; nothing happens without one.
    void setDismissAction(platform::ui::DismissAction dismiss);
    CompletionWithItemsHandler completionWithItemsHandler;

    // What a tap on a row and on the close button do. An activity asked for while another runs is
    // ignored.
    void perform(ActivityType activity);
    void cancel();

    // The last failure shown; none before one or after a later success.
    const std::optional<std::string>& failure() const { return failure_; }

    platform::ui::View view() const override;

  private:
    void finish(std::optional<ActivityType> activity, bool completed);
    void fail(std::string message);

    std::vector<ActivityItem> items_;
    platform::ui::DismissAction dismiss_;
    bool running_ = false;
    bool ended_ = false;
    std::optional<std::string> failure_;
};

}  // namespace platform::system
