#pragma once

// A picture fetched from an address: shown as soon as it is in memory, else fetched through an
// image loader while the placeholder stands in its place. A picture that cannot be fetched or
// decoded leaves the placeholder; a view that comes into the tree again asks again. No address, or
// a relative one, shows the placeholder and fetches nothing. Modifiers of any view (aspect ratio,
// frame, clip shape) chain on it as on an image; `resizable` belongs to the value itself, for it
// is handed to the picture inside. Main thread.

#include <optional>
#include <string>

#include "platform/ui/Component.h"
#include "platform/ui/ImageLoader.h"

namespace platform::ui {

class RemoteImage final : public Component {
  public:
    // The placeholder is a light grey fill of all the room offered.
    explicit RemoteImage(std::optional<std::string> url,
                         ImageLoader& loader = ImageLoader::shared());

    // The picture stretched to the room offered rather than drawn at its natural size.
    RemoteImage resizable() const;
    RemoteImage placeholder(View view) const;

    View body(BodyContext& context) const override;

  private:
    std::optional<std::string> url_;
    ImageLoader* loader_;
    bool resizable_ = false;
    View placeholder_;
};

}  // namespace platform::ui
