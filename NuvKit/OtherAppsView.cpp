/*
 * Shows the maker's other apps from the view model's `otherAppsDataset`. `body` observes the view
 * model so a new list re-evaluates it. An empty list gives the empty view, with no title.
 * Otherwise it shows a section title over a scrolling column of rows. Each row shows the remote
 * icon, the name and a "Download" button that opens the app's store page through the view model's
 * `openURL`.
 */
#include "NuvKit/OtherAppsView.h"

#include <algorithm>
#include <map>
#include <utility>

#include "NuvKit/Color.h"
#include "NuvKit/ContinuousCorners.h"
#include "NuvKit/SectionTitle.h"
#include "NuvKit/StoreLinks.h"
#include "platform/dispatch/MainThread.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/URL.h"
#include "platform/system/Screen.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Views.h"

namespace NuvKit {

namespace ui = platform::ui;

namespace {

std::string localized(std::string_view key) {
    return platform::Bundle::main().localizedString(key);
}

ui::View row(const OtherAppsModel& app, const std::shared_ptr<OtherAppsViewModel>& viewModel) {
    const auto bounds = platform::system::Screen::main().bounds();
    // The icon side is 15% of the screen width, capped at 75: a 390-point screen gives 58.5, and a
    // 600-point screen gives 75.
    const double side = std::min(0.15 * bounds.width, 75.0);
    std::optional<std::string> icon;
    // An address that fails to parse leaves `icon` empty, and the remote image gets nothing to
    // load.
    if (const auto url = platform::URL::fromString(app.imgUrl)) {
        icon = url->absoluteString();
    }
    const ui::OpenURLAction openURL = viewModel->openURL;
    // The store page is the prefix plus the app's id; it is opened only when that string parses as
    // an address.
    const std::string page = StoreLinks::appPagePrefix() + app.id;
    const auto download = [openURL, page] {
        platform::requireMainThread("OtherAppsView Download button");
        if (const auto url = platform::URL::fromString(page)) {
            openURL(url->absoluteString());
        }
    };
    return ui::hstack(ui::Alignment::center, std::nullopt,
                      {ui::View(ui::RemoteImage(icon).resizable())
                           .aspectRatio(std::nullopt, ui::ContentMode::fit)
                           .frame(side, side)
                           .clipShape(continuousCorners(12)),
                       ui::text(app.name), ui::spacer(),
                       ui::button(download, ui::text(localized("Download"))
                                                .foregroundColor(Color::tint())
                                                .padding(ui::Edge::horizontal, ui::defaultPadding)
                                                .padding(ui::Edge::vertical, 4)
                                                .background(Color::main())
                                                .clipShape(continuousCorners(6))
                                                .font(ui::Font::callout()))})
        .padding()
        .background(Color::slave())
        .clipShape(continuousCorners(10));
}

}  // namespace

OtherAppsView::OtherAppsView(std::shared_ptr<OtherAppsViewModel> viewModel)
    : viewModel_(std::move(viewModel)) {}

ui::View OtherAppsView::body(ui::BodyContext& context) const {
    platform::requireMainThread("OtherAppsView.body");
    context.observe(*viewModel_);
    const std::vector<OtherAppsModel> apps = viewModel_->otherAppsDataset.get();
    if (apps.empty()) {
        return ui::empty();
    }
    // A row is known by its whole entry; an entry that comes again is the next of its kind.
    std::map<std::string, int> seen;
    std::vector<ui::View> rows;
    for (const OtherAppsModel& app : apps) {
        // Fields are joined with the unit separator, so ("ab", "c") and ("a", "bc") give different
        // keys. Two identical entries get the ids key␟0 and key␟1, so no two rows share an id.
        const std::string key = app.id + '\x1f' + app.name + '\x1f' + app.imgUrl;
        rows.push_back(row(app, viewModel_).id(key + '\x1f' + std::to_string(seen[key]++)));
    }
    // The title sits 20 points below whatever precedes it.
    return ui::vstack(
        ui::Alignment::center, std::nullopt,
        {ui::View(listTitle(localized("More Applications"))).padding(ui::Edge::top, 20),
         ui::scrollView(ui::vstack(ui::Alignment::center, std::nullopt, rows),
                        ui::ScrollView::Axis::vertical, true)});
}

OtherAppsView::listTitle::listTitle(std::string title) : title_(std::move(title)) {}

ui::View OtherAppsView::listTitle::body(ui::BodyContext&) const {
    platform::requireMainThread("OtherAppsView.listTitle.body");
    return sectionTitle(title_);
}

}  // namespace NuvKit
