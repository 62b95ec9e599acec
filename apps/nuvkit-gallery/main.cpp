// nuvkit-gallery: the kit's stand-in host app.
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "apps/nuvkit-gallery/GalleryApp.h"
#include "apps/nuvkit-gallery/GalleryCommandLine.h"
#include "apps/nuvkit-gallery/GalleryScreens.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/StandardDescriptors.h"

int main(int argc, char** argv) {
    using nuvkit::gallery::GalleryCommandLine;
    // What the gallery prints must never reach a file or a connection that took descriptor 1 or 2.
    platform::claimStandardDescriptors();
    platform::MainQueue::adoptCurrentThread();
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = GalleryCommandLine::parse(args, nuvkit::gallery::galleryScreenNames());
    if (auto* usage = std::get_if<GalleryCommandLine::UsageError>(&parsed)) {
        std::cerr << "nuvkit-gallery: " << usage->message << "\n";
        return 2;
    }
    return nuvkit::gallery::runGallery(std::get<GalleryCommandLine>(parsed), std::cout, std::cerr);
}
