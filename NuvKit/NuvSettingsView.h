#pragma once

// The kit's settings screen for a host app: the kit's title bar, an optional header of the host's
// own, a "General" section of four rows (rate the app, share it, the maker's other apps at the
// store, feedback by mail) and the maker's other apps. A tap on the header presents the host's
// destination over the whole screen, when there is one; the destination dismisses itself.
//
// Making a screen is also how the host app's identity enters the kit: each initialiser stores its
// app id and app name in `currentAppId` and `currentAppName`, the last screen made winning for
// every reader. Each screen value holds a view model of its own, so a screen made anew starts with
// its sheets down. Built and evaluated on the main thread.

#include <memory>
#include <optional>
#include <string>

#include "NuvKit/SettingsViewModel.h"
#include "platform/ui/Component.h"

namespace NuvKit {

class NuvSettingsView : public platform::ui::Component {
  public:
    class item;
    class listTitle;

    // Without a destination: a tap on the header does nothing.
    NuvSettingsView(std::string appId, std::string appName, bool hideCloseButton,
                    std::optional<platform::ui::View> topView);
    NuvSettingsView(std::string appId, std::string appName, bool hideCloseButton,
                    std::optional<platform::ui::View> topView,
                    std::optional<platform::ui::View> destinationView);

    const std::shared_ptr<SettingsViewModel>& viewModel() const { return viewModel_; }
    bool hideCloseButton() const { return hideCloseButton_; }

    platform::ui::View body(platform::ui::BodyContext& context) const override;

  private:
    std::shared_ptr<SettingsViewModel> viewModel_;
    std::optional<platform::ui::View> topView_;
    std::optional<platform::ui::View> destinationView_;
    bool hideCloseButton_;
};

// One row of the "General" section: a symbol, a title (already looked up) and a chevron; a tap
// anywhere on it performs the row's tag on the view model.
class NuvSettingsView::item : public platform::ui::Component {
  public:
    item(std::shared_ptr<SettingsViewModel> viewModel, int tag, std::string img, std::string title);

    int tag() const { return tag_; }

    platform::ui::View body(platform::ui::BodyContext& context) const override;

  private:
    std::shared_ptr<SettingsViewModel> viewModel_;
    int tag_;
    std::string img_;
    std::string title_;
};

// A section title, drawn as `sectionTitle` draws it.
class NuvSettingsView::listTitle : public platform::ui::Component {
  public:
    explicit listTitle(std::string title);

    platform::ui::View body(platform::ui::BodyContext& context) const override;

  private:
    std::string title_;
};

}  // namespace NuvKit
