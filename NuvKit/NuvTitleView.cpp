/*
 * Builds the kit's header row. The constructor calls the leading-view builder once to decide
 * whether the bar has a leading view. `body` reads the dismiss action from the environment, lays
 * out the optional leading view and a spacer, the title, a spacer and the close button, then adds
 * the divider when asked.
 */
#include "NuvKit/NuvTitleView.h"

#include <utility>

#include "NuvKit/Color.h"
#include "platform/dispatch/MainThread.h"
#include "platform/ui/Views.h"

namespace NuvKit {

namespace ui = platform::ui;

namespace {

bool isEmptyView(const ui::View& view) {
    // Only an unmodified empty view counts: `ui::empty().padding()` has a modifier, so it is a
    // leading view.
    return view.kind() == ui::ViewKind::empty && view.modifiers().empty();
}

}  // namespace

NuvTitleView::NuvTitleView(std::string title, bool showDivider, bool showCloseButton,
                           std::function<ui::View()> leftView)
    : title_(std::move(title)),
      showDivider_(showDivider),
      showCloseButton_(showCloseButton),
      leftView_(std::move(leftView)),
      hasLeftView_(leftView_ && !isEmptyView(leftView_())) {}

ui::View NuvTitleView::body(ui::BodyContext& context) const {
    platform::requireMainThread("NuvTitleView.body");
    const ui::DismissAction dismiss = context.environment().dismiss;

    std::vector<ui::View> row;
    if (hasLeftView_) {
        row.push_back(leftView_());
        row.push_back(ui::spacer());
    }
    row.push_back(ui::text(title_)
                      .font(ui::Font::title2())
                      .foregroundColor(Color::text())
                      .lineLimit(1)
                      .minimumScaleFactor(0.3));
    row.push_back(ui::spacer());
    row.push_back(
        ui::button(
            [dismiss] {
                platform::requireMainThread("NuvTitleView close button");
                dismiss();
            },
            ui::systemImage("xmark").foregroundColor(Color::textLight()).font(ui::Font::title2()))
            .opacity(showCloseButton_ ? 1 : 0)
            .disabled(!showCloseButton_));

    std::vector<ui::View> column{ui::hstack(std::move(row))
                                     .padding(ui::Edge::vertical, 8)
                                     .padding(ui::Edge::top)
                                     .padding(ui::Edge::horizontal, 25)};
    if (showDivider_) {
        column.push_back(ui::divider());
    }
    return ui::vstack(std::move(column));
}

}  // namespace NuvKit
