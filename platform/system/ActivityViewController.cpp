#include "platform/system/ActivityViewController.h"

#include <utility>

#include "platform/dispatch/MainThread.h"
#include "platform/system/Application.h"
#include "platform/system/MailComposer.h"
#include "platform/system/Pasteboard.h"
#include "platform/ui/Views.h"

namespace platform::system {

namespace ui = platform::ui;

namespace {

const ui::Color kFailureRed(ColorValue{0.86, 0.15, 0.15, 1});

std::string textOf(const ActivityItem& item) {
    if (const auto* url = std::get_if<URL>(&item)) {
        return url->absoluteString();
    }
    return std::get<std::string>(item);
}

std::string textsOf(const std::vector<ActivityItem>& items) {
    std::string joined;
    for (const ActivityItem& item : items) {
        joined += (joined.empty() ? "" : "\n") + textOf(item);
    }
    return joined;
}

std::optional<URL> firstOpenable(const std::vector<ActivityItem>& items) {
    for (const ActivityItem& item : items) {
        if (const auto* url = std::get_if<URL>(&item); url != nullptr && url->hasScheme()) {
            return *url;
        }
    }
    return std::nullopt;
}

struct Row {
    const char* symbol;
    const char* label;
};

Row rowOf(ActivityViewController::ActivityType activity) {
    switch (activity) {
        case ActivityViewController::ActivityType::copyToPasteboard:
            return {"doc.on.doc", "Copy"};
        case ActivityViewController::ActivityType::open:
            return {"safari", "Open"};
        case ActivityViewController::ActivityType::mail:
            return {"envelope", "Mail"};
    }
    return {"", ""};
}

ui::View icon(const char* symbol, ui::Color tint) {
    return ui::systemImage(symbol).resizable().scaledToFit().frame(22, 22).foregroundColor(tint);
}

}  // namespace

ActivityViewController::ActivityViewController(std::vector<ActivityItem> activityItems)
    : items_(std::move(activityItems)) {}

std::vector<ActivityViewController::ActivityType> ActivityViewController::activities() const {
    if (items_.empty()) {
        return {};
    }
    std::vector<ActivityType> offered{ActivityType::copyToPasteboard};
    if (firstOpenable(items_)) {
        offered.push_back(ActivityType::open);
    }
    offered.push_back(ActivityType::mail);
    return offered;
}

void ActivityViewController::setDismissAction(ui::DismissAction dismiss) {
    dismiss_ = std::move(dismiss);
}

void ActivityViewController::perform(ActivityType activity) {
    requireMainThread("ActivityViewController::perform");
    if (running_ || ended_) {
        return;
    }
    running_ = true;
    failure_.reset();
    setNeedsDisplay();
    const std::weak_ptr<ActivityViewController> weak = weak_from_this();
    // Each service answers on the main queue; a sheet that is gone by then is not told.
    switch (activity) {
        case ActivityType::copyToPasteboard:
            Pasteboard::general()->setString(
                textsOf(items_), [weak](std::optional<PasteboardError> error) {
                    if (const auto self = weak.lock()) {
                        error ? self->fail(error->message)
                              : self->finish(ActivityType::copyToPasteboard, true);
                    }
                });
            return;
        case ActivityType::open: {
            const std::string url = firstOpenable(items_)->absoluteString();
            Application::shared()->open(url, [weak, url](bool opened) {
                if (const auto self = weak.lock()) {
                    opened ? self->finish(ActivityType::open, true)
                           : self->fail("No application could open " + url);
                }
            });
            return;
        }
        case ActivityType::mail:
            MailComposer::shared()->compose(
                MailDraft{{}, "", textsOf(items_)}, [weak](MailComposer::Outcome outcome) {
                    const auto self = weak.lock();
                    if (!self) {
                        return;
                    }
                    if (!outcome) {
                        self->fail(outcome.error().message);
                    } else if (outcome.value() == MailComposeResult::failed) {
                        self->fail("The mail client could not take the draft");
                    } else {
                        self->finish(ActivityType::mail,
                                     outcome.value() != MailComposeResult::cancelled);
                    }
                });
            return;
    }
}

void ActivityViewController::cancel() {
    requireMainThread("ActivityViewController::cancel");
    finish(std::nullopt, false);
}

void ActivityViewController::finish(std::optional<ActivityType> activity, bool completed) {
    running_ = false;
    if (ended_) {
        return;
    }
    ended_ = true;
    if (completionWithItemsHandler) {
        completionWithItemsHandler(activity, completed);
    }
    dismiss_();
}

void ActivityViewController::fail(std::string message) {
    running_ = false;
    if (ended_) {
        return;
    }
    failure_ = std::move(message);
    setNeedsDisplay();
}

ui::View ActivityViewController::view() const {
    const std::weak_ptr<const ActivityViewController> weak = weak_from_this();
    auto act = [weak](std::optional<ActivityType> activity) {
        const auto self = std::const_pointer_cast<ActivityViewController>(weak.lock());
        if (!self) {
            return;
        }
        activity ? self->perform(*activity) : self->cancel();
    };

    // The items: an address by its host, then the whole of it; a text by its first line.
    std::string title = "Nothing to share";
    std::string subtitle;
    bool isAddress = false;
    if (!items_.empty()) {
        subtitle = textOf(items_.front());
        title = subtitle.substr(0, subtitle.find('\n'));
        if (const auto* url = std::get_if<URL>(&items_.front())) {
            isAddress = true;
            if (const auto host = url->host(); host && !host->empty()) {
                title = *host;
            }
        }
    }
    const ui::View header =
        ui::hstack(
            ui::Alignment::center, 12,
            {icon(isAddress ? "link" : "doc.on.doc", ui::Color::blue())
                 .frame(44, 44)
                 .background(ui::Color::white())
                 .clipShape(ui::Shape::roundedRectangle(10, ui::Shape::CornerStyle::continuous)),
             ui::vstack(ui::Alignment::leading, 2,
                        {ui::text(title)
                             .font(ui::Font::headline())
                             .foregroundColor(ui::Color::primary())
                             .lineLimit(1),
                         ui::text(subtitle)
                             .font(ui::Font::caption())
                             .foregroundColor(ui::Color::gray())
                             .lineLimit(1)}),
             ui::spacer(),
             ui::button([act] { act(std::nullopt); }, icon("xmark", ui::Color::gray())
                                                          .padding(4)
                                                          .background(ui::Color::white())
                                                          .clipShape(ui::Shape::circle()))})
            .padding();

    std::vector<ui::View> rows;
    for (const ActivityType activity : activities()) {
        if (!rows.empty()) {
            rows.push_back(ui::divider().padding(ui::Edge::leading, 54));
        }
        const Row row = rowOf(activity);
        rows.push_back(
            ui::hstack(
                ui::Alignment::center, 16,
                {icon(row.symbol, ui::Color::primary()),
                 ui::text(row.label).font(ui::Font::body()).foregroundColor(ui::Color::primary()),
                 ui::spacer()})
                .padding(ui::Edge::vertical, 14)
                .padding(ui::Edge::horizontal)
                .background(ui::Color::white())
                .onTapGesture([act, activity] { act(activity); }));
    }

    std::vector<ui::View> column{header, ui::divider()};
    if (!rows.empty()) {
        column.push_back(
            ui::vstack(ui::Alignment::leading, 0, std::move(rows))
                .clipShape(ui::Shape::roundedRectangle(10, ui::Shape::CornerStyle::continuous))
                .padding(ui::Edge::horizontal)
                .padding(ui::Edge::top));
    }
    if (failure_) {
        column.push_back(ui::text(*failure_)
                             .font(ui::Font::subheadline())
                             .foregroundColor(kFailureRed)
                             .multilineTextAlignment(ui::TextAlignment::leading)
                             .padding(ui::Edge::horizontal, 20)
                             .padding(ui::Edge::top, 12));
    }
    column.push_back(ui::spacer());
    return ui::vstack(ui::Alignment::leading, 0, std::move(column))
        .frame(ui::Frame{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
        .background(ui::Color::tertiaryFill(), ui::SafeArea::ignore);
}

}  // namespace platform::system
