// The gallery's permission screens end to end, on a machine without a desktop portal or an Avahi
// daemon (the buses named here do not exist): becoming active checks location, then the local
// network, both not allowed, and the screen's button opens the system settings.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/apps/nuvkit-gallery/GalleryProcess.h"

namespace {

using testsupport::Scratch;

TEST(GalleryPermissions, activatingChecksLocationThenTheLocalNetworkAndTheButtonOpensSettings) {
    struct Case {
        const char* screen;
        const char* title;
    };
    for (const Case& c : {Case{"permission-location", "Location Access Required"},
                          Case{"permission-local-network", "Local Network Access Required"}}) {
        const Scratch scratch;
        const auto script = scratch.folder / "steps.txt";
        std::ofstream(script) << "activate\nwait 1\ntap-text Open Settings\n";
        const auto tree = scratch.folder / "tree.json";
        const auto gallery = testsupport::runGallery(
            {"render", c.screen, "--script", script.string(), "--tree", tree.string()},
            {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/session-bus",
             "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/system-bus"});
        ASSERT_EQ(gallery->waitForExit(), 0) << gallery->standardError();
        EXPECT_EQ(
            testsupport::linesOf(gallery->standardOutput()),
            (std::vector<std::string>{"permission location false", "permission local-network false",
                                      "open-url app-settings:"}))
            << c.screen;
        EXPECT_TRUE(testsupport::visibleLabel(testsupport::drawnLabels(tree), c.title)) << c.screen;
    }
}

}  // namespace
