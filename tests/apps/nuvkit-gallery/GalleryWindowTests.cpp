// The gallery in a real window on an X server of the test's own: what the window shows as the
// server holds it, and a click sent through the server that reaches the kit's button.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "tests/apps/nuvkit-gallery/GalleryProcess.h"
#include "tests/support/Eventually.h"
#include "tests/support/XvfbServer.h"
#include "tests/support/x11/XScreen.h"

namespace {

using testsupport::eventually;
using testsupport::XScreen;
using testsupport::XvfbServer;

// How long the tests wait for what the gallery should do at most: a safety net only.
constexpr std::chrono::seconds kLimit{30};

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
    ASSERT_TRUE(eventually(
        [&] {
            place = x.find("NuvKit Gallery: title-bar");
            return place.has_value();
        },
        kLimit))
        << gallery->standardError();
    // One pixel a point.
    EXPECT_EQ(place->width, 390);
    EXPECT_EQ(place->height, 844);

    // The bar, as the server shows it: the title in the text colour (#1E293B) where layout put it
    // (from 25, 71, 86 x 27 points), the close button in the light text colour (#64748B) at the
    // trailing end (343, 73, 22 x 22), the page's colour (#F3F5F9) around them.
    const XScreen::Rgb text{0x1E, 0x29, 0x3B};
    const XScreen::Rgb light{0x64, 0x74, 0x8B};
    const XScreen::Rgb page{0xF3, 0xF5, 0xF9};
    ASSERT_TRUE(eventually(
        [&] {
            const XScreen::Shot shot = x.shoot(*place);
            return shows(shot, 25, 71, 86, 27, text) && shows(shot, 343, 73, 22, 22, light) &&
                   near(shot.at(200, 60), page);
        },
        kLimit));

    // A click on the close button, sent through the X server, dismisses the cover.
    x.click(place->x + 354, place->y + 84);
    ASSERT_TRUE(eventually(
        [&] {
            return testsupport::linesOf(gallery->standardOutput()) ==
                   std::vector<std::string>{"present cover", "dismiss cover"};
        },
        kLimit))
        << gallery->standardOutput();
    // The gallery's own page: its button in the tint (#2563EB) in the middle of the screen.
    const XScreen::Rgb tint{0x25, 0x63, 0xEB};
    EXPECT_TRUE(
        eventually([&] { return shows(x.shoot(*place), 130, 410, 130, 60, tint); }, kLimit));

    x.requestClose(place->window);
    EXPECT_EQ(gallery->waitForExit(), 0) << gallery->standardError();
    EXPECT_TRUE(testsupport::visibleLabel(testsupport::drawnLabels(scratch.folder / "closed.json"),
                                          "Show title bar"));
}

// A screen of the gallery in a window, driven through the X server, read back from the tree the
// gallery writes when the window closes.
class GalleryWindowDriven : public testing::Test {
  protected:
    void SetUp() override {
        auto started = XvfbServer::start(800, 1000);
        ASSERT_TRUE(started.ok()) << started.error();
        server = std::move(started).value();
        auto connected = XScreen::connect(server->display());
        ASSERT_TRUE(connected.ok()) << connected.error();
        x = std::move(connected).value();
    }

    // The labels drawn once `act` ran on the window of `screen` (`size` points) and the window
    // closed; `atRest` tells from a shot when the screen is ready for it.
    std::vector<testsupport::DrawnLabel> labelsAfter(
        const std::string& screen, const std::string& size,
        const std::function<bool(const XScreen::Shot&)>& atRest,
        const std::function<void(const XScreen::Place&)>& act) {
        const auto gallery = testsupport::runGallery(
            {"window", screen, "--size", size, "--tree", (scratch.folder / "closed.json").string()},
            // The more-apps list is not asked for anywhere that answers.
            {"DISPLAY=" + server->display(), "TALLYRA_SERVICE_ORIGIN=https://127.0.0.1:1"});
        std::optional<XScreen::Place> place;
        EXPECT_TRUE(eventually(
            [&] {
                place = x->find("NuvKit Gallery: " + screen);
                return place.has_value();
            },
            kLimit))
            << gallery->standardError();
        if (!place) {
            return {};
        }
        EXPECT_TRUE(eventually([&] { return atRest(x->shoot(*place)); }, kLimit));
        act(*place);
        x->requestClose(place->window);
        EXPECT_EQ(gallery->waitForExit(), 0) << gallery->standardError();
        return testsupport::drawnLabels(scratch.folder / "closed.json");
    }

    std::unique_ptr<XvfbServer> server;
    std::unique_ptr<XScreen> x;
    const testsupport::Scratch scratch;
};

// The settings screen in a window too short for it (400 points): the page scrolls by the wheel and
// by a drag.
class GallerySettingsWindow : public GalleryWindowDriven {
  protected:
    // Where "GENERAL" is drawn after `act`.
    double generalAfter(const std::function<void(const XScreen::Place&)>& act) {
        // At rest: the settings screen comes up from the bottom, and its title stands where the
        // title bar puts it (from 25, 71, 86 x 27 points) once it is up.
        const auto labels = labelsAfter(
            "settings", "390x400",
            [](const XScreen::Shot& shot) {
                return shows(shot, 25, 71, 86, 27, {0x1E, 0x29, 0x3B});
            },
            act);
        const auto general = testsupport::visibleLabel(labels, "GENERAL");
        EXPECT_TRUE(general);
        return general ? general->y : 0;
    }
};

TEST_F(GallerySettingsWindow, thePageScrollsByTheWheelAndByADragAndNoFurtherThanItsEnd) {
    const double resting = generalAfter([](const XScreen::Place&) {});
    // Two notches of 40 points each.
    const double wheeled = generalAfter(
        [this](const XScreen::Place& place) { x->wheelDown(place.x + 200, place.y + 250, 2); });
    EXPECT_DOUBLE_EQ(wheeled, resting - 80);
    // The page's end: a hundred notches go no further than it.
    const double farthest = generalAfter(
        [this](const XScreen::Place& place) { x->wheelDown(place.x + 200, place.y + 250, 100); });
    EXPECT_LT(farthest, resting - 80);
    // Dragged up by 150 points: that far, less the slop before a drag begins, or to the end; it
    // may coast on, but never past the end.
    const double dragged = generalAfter([this](const XScreen::Place& place) {
        x->drag(place.x + 200, place.y + 330, place.x + 200, place.y + 180, 15);
    });
    EXPECT_LE(dragged, std::max(farthest, resting - 140) + 0.01);
    EXPECT_GE(dragged, farthest - 0.01);
}

TEST_F(GalleryWindowDriven, aDragAcrossThePagerTurnsItsPage) {
    // The page's button in the tint (#2563EB) at the bottom: the pager is drawn.
    const auto drawn = [](const XScreen::Shot& shot) {
        return shows(shot, 20, 740, 350, 50, {0x25, 0x63, 0xEB});
    };
    const auto title = [](const std::vector<testsupport::DrawnLabel>& labels,
                          const std::string& text) {
        const auto found = testsupport::visibleLabel(labels, text);
        return found && found->x > 0 && found->x < 390;
    };
    const auto still = labelsAfter("onboarding", "390x844", drawn, [](const XScreen::Place&) {});
    EXPECT_TRUE(title(still, "Live exchange rates"));
    const auto swiped =
        labelsAfter("onboarding", "390x844", drawn, [this](const XScreen::Place& place) {
            x->drag(place.x + 330, place.y + 400, place.x + 60, place.y + 400, 20);
        });
    EXPECT_TRUE(title(swiped, "Two sizes"));
    EXPECT_FALSE(title(swiped, "Live exchange rates"));
}

}  // namespace
