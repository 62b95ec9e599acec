/*
 * Builds the settings screen and its presentations. The constructors store the host's header and
 * destination, make a fresh view model, and write the app's identity into `currentAppId` and
 * `currentAppName`. `body` observes the view model, lays out the header, the four "General" rows
 * and the other-apps list under the kit's title bar, and attaches two sheets bound to the view
 * model's `showShare` and `showEmail` and a full-screen cover bound to local state. Each row hands
 * its tag to `performAction`, which can raise those flags; observing the view model is what lets a
 * raised flag present its sheet.
 */
#include "NuvKit/NuvSettingsView.h"

#include <utility>
#include <vector>

#include "NuvKit/AppIdentity.h"
#include "NuvKit/Color.h"
#include "NuvKit/MailView.h"
#include "NuvKit/NavigationBarModifier.h"
#include "NuvKit/NuvTitleView.h"
#include "NuvKit/OtherAppsView.h"
#include "NuvKit/SectionTitle.h"
#include "NuvKit/ShareSheet.h"
#include "platform/dispatch/MainThread.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Views.h"

namespace NuvKit {

namespace ui = platform::ui;

namespace {

std::string localized(std::string_view key) {
    return platform::Bundle::main().localizedString(key);
}

// Builds a binding that reads and writes one published member of the view model through a member
// pointer. For example, `&SettingsViewModel::showShare` reads `showShare.get()` and writes
// `showShare.set(v)`. Both closures share ownership of the view model, so a presented sheet keeps
// it alive.
template <class T>
ui::Binding<T> bindingTo(const std::shared_ptr<SettingsViewModel>& viewModel,
                         platform::Published<T> SettingsViewModel::*property) {
    return ui::Binding<T>(
        [viewModel, property] { return ((*viewModel).*property).get(); },
        [viewModel, property](T value) { ((*viewModel).*property).set(std::move(value)); });
}

}  // namespace

// Delegates with no destination, so a tap on the header never raises the cover.
NuvSettingsView::NuvSettingsView(std::string appId, std::string appName, bool hideCloseButton,
                                 std::optional<ui::View> topView)
    : NuvSettingsView(std::move(appId), std::move(appName), hideCloseButton, std::move(topView),
                      std::nullopt) {}

NuvSettingsView::NuvSettingsView(std::string appId, std::string appName, bool hideCloseButton,
                                 std::optional<ui::View> topView,
                                 std::optional<ui::View> destinationView)
    : viewModel_(std::make_shared<SettingsViewModel>()),
      topView_(std::move(topView)),
      destinationView_(std::move(destinationView)),
      hideCloseButton_(hideCloseButton) {
    // Globals, written by every construction: the last screen made sets the identity seen by every
    // reader.
    currentAppId = std::move(appId);
    currentAppName = std::move(appName);
}

ui::View NuvSettingsView::body(ui::BodyContext& context) const {
    platform::requireMainThread("NuvSettingsView.body");
    // Without this, a flag that `performAction` raises would not re-evaluate the body, and its
    // sheet would not appear.
    context.observe(*viewModel_);
    const ui::State<bool> showDestinationView = context.state("showDestinationView", false);
    const std::shared_ptr<SettingsViewModel> viewModel = viewModel_;

    std::vector<ui::View> column;
    if (topView_) {
        // Captured as a plain bool so the tap closure does not hold the view; with no destination
        // the flag stays false.
        const bool hasDestination = destinationView_.has_value();
        column.push_back(
            topView_->padding(ui::Edge::top).onTapGesture([showDestinationView, hasDestination] {
                if (hasDestination) {
                    showDestinationView.set(true);
                }
            }));
    }
    column.push_back(ui::spacer().padding(ui::Edge::top, 10));
    column.push_back(listTitle(localized("General")));
    // Tags 1 to 4 are the values `performAction` receives, in row order: rate, share, more apps,
    // feedback.
    column.push_back(
        ui::vstack(ui::Alignment::center, 0,
                   {item(viewModel, 1, "star", localized("Rate Application")),
                    item(viewModel, 2, "square.and.arrow.up", localized("Share Application")),
                    item(viewModel, 3, "square.grid.2x2", localized("More Applications")),
                    item(viewModel, 4, "ellipsis.message", localized("Feedback"))})
            .clipShape(ui::Shape::roundedRectangle(10)));
    // A new list each time: it takes the kept list, or asks for one.
    column.push_back(OtherAppsView(OtherAppsViewModel::make()));

    // The title bar has a divider and shows its close button unless `hideCloseButton_`; its
    // builder makes the empty view, so the bar has no leading view.
    const ui::View page =
        navigationBarColor(ui::vstack(ui::Alignment::center, 0,
                                      {NuvTitleView(localized("Settings"), true, !hideCloseButton_,
                                                    [] { return ui::empty(); }),
                                       ui::scrollView(ui::vstack(std::move(column)),
                                                      ui::ScrollView::Axis::vertical, true)
                                           .padding(ui::Edge::horizontal)}),
                           Color::main())
            .navigationBarTitle(localized("Settings"), true)
            .background(Color::main(), ui::SafeArea::ignore);

    // Copied so the cover's closure does not capture `this`.
    const std::optional<ui::View> destination = destinationView_;
    return ui::zstack(ui::Alignment::center, {ui::color(Color::main()).ignoresSafeArea(), page})
        .sheet(bindingTo(viewModel, &SettingsViewModel::showShare),
               [] {
                   std::vector<platform::system::ActivityItem> items;
                   // The share list is empty when `appPageAddress` gives nothing; the sheet is
                   // still shown.
                   if (const auto address = appPageAddress()) {
                       items.emplace_back(*address);
                   }
                   return ui::View(ShareSheet(std::move(items)));
               })
        .sheet(bindingTo(viewModel, &SettingsViewModel::showEmail),
               [viewModel] {
                   // The mail view writes its outcome back into `mailResult` and reads
                   // `currentAppName` when the sheet is built.
                   return ui::View(MailView(bindingTo(viewModel, &SettingsViewModel::mailResult),
                                            currentAppName));
               })
        .fullScreenCover(showDestinationView.binding(),
                         [destination] { return destination.value_or(ui::empty()); });
}

NuvSettingsView::item::item(std::shared_ptr<SettingsViewModel> viewModel, int tag, std::string img,
                            std::string title)
    : viewModel_(std::move(viewModel)), tag_(tag), img_(std::move(img)), title_(std::move(title)) {}

ui::View NuvSettingsView::item::body(ui::BodyContext&) const {
    platform::requireMainThread("NuvSettingsView.item.body");
    // Copies keep the tap closure independent of the row object.
    const std::shared_ptr<SettingsViewModel> viewModel = viewModel_;
    const int tag = tag_;
    return ui::hstack(
               ui::Alignment::center, 16,
               {ui::systemImage(img_).resizable().scaledToFit().frame(25, 25).foregroundColor(
                    Color::text()),
                ui::text(title_)
                    .foregroundColor(Color::text())
                    .font(ui::Font::headline())
                    .fontWeight(ui::FontWeight::medium)
                    .multilineTextAlignment(ui::TextAlignment::leading),
                ui::spacer(), ui::systemImage("chevron.right").foregroundColor(Color::text())})
        .padding()
        .background(Color::slave(), ui::SafeArea::ignore)
        .onTapGesture([viewModel, tag] { viewModel->performAction(tag); });
}

NuvSettingsView::listTitle::listTitle(std::string title) : title_(std::move(title)) {}

ui::View NuvSettingsView::listTitle::body(ui::BodyContext&) const {
    platform::requireMainThread("NuvSettingsView.listTitle.body");
    return sectionTitle(title_);
}

}  // namespace NuvKit
