#pragma once

// The maker's other apps at the foot of the settings screen: a section title, then one row per app
// with its icon, its name and a "Download" button that opens its page at the store. While its view
// model holds no app the view is empty and takes no room. Drawn again whenever the view model's
// list changes. Built and evaluated on the main thread.

#include <memory>
#include <string>

#include "NuvKit/OtherAppsViewModel.h"
#include "platform/ui/Component.h"

namespace NuvKit {

class OtherAppsView : public platform::ui::Component {
  public:
    class listTitle;

    explicit OtherAppsView(std::shared_ptr<OtherAppsViewModel> viewModel);

    const std::shared_ptr<OtherAppsViewModel>& viewModel() const { return viewModel_; }

    platform::ui::View body(platform::ui::BodyContext& context) const override;

  private:
    std::shared_ptr<OtherAppsViewModel> viewModel_;
};

// The section's title, drawn as `sectionTitle` draws it.
class OtherAppsView::listTitle : public platform::ui::Component {
  public:
    explicit listTitle(std::string title);

    const std::string& title() const { return title_; }

    platform::ui::View body(platform::ui::BodyContext& context) const override;

  private:
    std::string title_;
};

}  // namespace NuvKit
