#pragma once

// One page of the onboarding pager: a title, a description and an artwork (a named image of the
// main bundle, or a system symbol drawn inside decorative circles), or a view the host supplies in
// place of all of them. A plain value, built on any thread; it has no identity of its own (the
// pager identifies pages by their place).

#include <optional>
#include <string>

#include "platform/foundation/UUID.h"
#include "platform/ui/View.h"

namespace NuvKit {

struct NuvOnboardingPageModel {
    NuvOnboardingPageModel(std::optional<std::string> symbolName,
                           std::optional<std::string> imageName, std::string title,
                           std::string description, std::optional<platform::ui::View> customView)
        : symbolName(std::move(symbolName)),
          imageName(std::move(imageName)),
          title(std::move(title)),
          description(std::move(description)),
          customView(std::move(customView)) {}

    // A fresh identifier; nothing uses it.
    const platform::UUID id;
    std::optional<std::string> symbolName;
    // Wins over `symbolName`.
    std::optional<std::string> imageName;
    // Looked up in the main bundle's string table.
    const std::string title;
    const std::string description;
    // When present, the page shows only this view.
    std::optional<platform::ui::View> customView;
};

}  // namespace NuvKit
