#pragma once

// The system's share sheet as a view, for the kit's own screens: it shows `items` and offers what
// the system can do with them. Making it makes the system's activity view controller with the
// items and no activities of the kit's own; the controller leaves through the dismiss action of
// the presentation it sits in. Updating it changes nothing; it has no coordinator. Main thread.

#include <vector>

#include "platform/system/ActivityItem.h"
#include "platform/ui/ViewRepresentable.h"

namespace NuvKit {

class ShareSheet : public platform::ui::ViewRepresentable {
  public:
    explicit ShareSheet(std::vector<platform::system::ActivityItem> items);

    std::vector<platform::system::ActivityItem> items;

  protected:
    std::shared_ptr<platform::ui::PlatformView> makeView(
        const platform::ui::RepresentableContext& context) const override;
};

}  // namespace NuvKit
