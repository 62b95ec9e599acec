#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageContent.h"

namespace platform::system {

// What one loaded ad shows: its picture, with a headline and a line of text beside it for the
// full-screen kinds. Made by an ad back-end; immutable once made, shared by the ad that shows it.
struct AdContent {
    // The service's name for this ad; each load's ad has its own.
    std::string identifier;
    std::string headline;
    std::string body;
    // None for an ad without a picture.
    std::shared_ptr<const platform::ui::ImageContent> image;
};

}  // namespace platform::system
