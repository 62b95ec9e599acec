// The gallery in a real window on an X server of the test's own: what the window shows as the
// server holds it, and a click sent through the server that reaches the kit's button.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "tests/apps/nuvkit-gallery/GalleryProcess.h"
#include "tests/platform/window/XScreen.h"
#include "tests/support/XvfbServer.h"

namespace {

using namespace std::chrono_literals;
using platform::ui::XScreen;
using testsupport::XvfbServer;

// Waits until `done` holds; false when it did not within a deadline that is only a safety net.
bool eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

bool near(const XScreen::Rgb& seen, const XScreen::Rgb& wanted) {
    return std::abs(seen.red - wanted.red) <= 2 && std::abs(seen.green - wanted.green) <= 2 &&
           std::abs(seen.blue - wanted.blue) <= 2;
}

// Whether any pixel of the rectangle shows `wanted`.
bool shows(const XScreen::Shot& shot, int x, int y, int width, int height,
           const XScreen::Rgb& wanted) {
    for (int row = y; row < y + height && row < shot.height; ++row) {
        for (int column = x; column < x + width && column < shot.width; ++column) {
            if (near(shot.at(column, row), wanted)) {
                return true;
            }
        }
    }
    return false;
}

TEST(GalleryWindow, showsTheTitleBarAndAClickOnItsCloseButtonDismissesIt) {
    auto server = XvfbServer::start(800, 1000);
    ASSERT_TRUE(server.ok()) << server.error();
    auto screen = XScreen::connect(server.value()->display());
    ASSERT_TRUE(screen.ok()) << screen.error();
    XScreen& x = *screen.value();

    const testsupport::Scratch scratch;
    const auto gallery = testsupport::runGallery(
        {"window", "title-bar", "--tree", (scratch.folder / "closed.json").string()},
        {"DISPLAY=" + server.value()->display()});
    std::optional<XScreen::Place> place;
    ASSERT_TRUE(eventually([&] {
        place = x.find("NuvKit Gallery: title-bar");
        return place.has_value();
    })) << gallery->standardError();
    // One pixel a point.
    EXPECT_EQ(place->width, 390);
    EXPECT_EQ(place->height, 844);

    // The bar, as the server shows it: the title in the text colour (#1E293B) where layout put it
    // (from 25, 71, 86 x 27 points), the close button in the light text colour (#64748B) at the
    // trailing end (343, 73, 22 x 22), the page's colour (#F3F5F9) around them.
    const XScreen::Rgb text{0x1E, 0x29, 0x3B};
    const XScreen::Rgb light{0x64, 0x74, 0x8B};
    const XScreen::Rgb page{0xF3, 0xF5, 0xF9};
    ASSERT_TRUE(eventually([&] {
        const XScreen::Shot shot = x.shoot(*place);
        return shows(shot, 25, 71, 86, 27, text) && shows(shot, 343, 73, 22, 22, light) &&
               near(shot.at(200, 60), page);
    }));

    // A click on the close button, sent through the X server, dismisses the cover.
    x.click(place->x + 354, place->y + 84);
    ASSERT_TRUE(eventually([&] {
        return testsupport::linesOf(gallery->standardOutput()) ==
               std::vector<std::string>{"present cover", "dismiss cover"};
    })) << gallery->standardOutput();
    // The gallery's own page: its button in the tint (#2563EB) in the middle of the screen.
    const XScreen::Rgb tint{0x25, 0x63, 0xEB};
    EXPECT_TRUE(eventually([&] { return shows(x.shoot(*place), 130, 410, 130, 60, tint); }));

    x.requestClose(place->window);
    EXPECT_EQ(gallery->waitForExit(), 0) << gallery->standardError();
    EXPECT_TRUE(testsupport::visibleLabel(testsupport::drawnLabels(scratch.folder / "closed.json"),
                                          "Show title bar"));
}

}  // namespace
