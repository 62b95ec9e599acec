#pragma once

// The kit's screen header: a row with an optional view at its leading edge, the title, and a close
// button at its trailing edge that dismisses the presentation the bar sits in; a divider under the
// row on request. A hidden close button keeps its room (it is drawn at opacity 0 and disabled), so
// hiding it never moves the title. Built and evaluated on the main thread.

#include <functional>
#include <string>

#include "platform/ui/Component.h"

namespace NuvKit {

class NuvTitleView : public platform::ui::Component {
  public:
    // Calls `leftView` once to learn whether it makes the empty view; a bar whose builder makes
    // the empty view has no leading view and no spacer after it. Any other view, even one that
    // draws nothing, is a leading view, and the builder is called again at each evaluation.
    NuvTitleView(std::string title, bool showDivider, bool showCloseButton,
                 std::function<platform::ui::View()> leftView);

    platform::ui::View body(platform::ui::BodyContext& context) const override;

    const std::string& title() const { return title_; }
    bool showDivider() const { return showDivider_; }
    bool showCloseButton() const { return showCloseButton_; }
    bool hasLeftView() const { return hasLeftView_; }

  private:
    std::string title_;
    bool showDivider_;
    bool showCloseButton_;
    std::function<platform::ui::View()> leftView_;
    bool hasLeftView_;
};

}  // namespace NuvKit
