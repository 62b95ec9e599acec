// The keypad and the pager through the gallery's executable: keys pressed by a script print their
// sounds and names in order; swipes walk the pager to its last page.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/apps/nuvkit-gallery/GalleryProcess.h"

namespace {

using testsupport::fileContents;

// Two runs: the first only lays out the keypad to learn where its keys are drawn, and the second
// drives those places with a script.
TEST(GalleryKeypad, pressedKeysPrintTheirClickThenTheirNameInOrder) {
    const testsupport::Scratch scratch;
    const auto layout = testsupport::runGallery(
        {"render", "keypad", "--tree", (scratch.folder / "keys.json").string()});
    ASSERT_EQ(layout->waitForExit(), 0) << layout->standardError();
    const auto keys = testsupport::drawnLabels(scratch.folder / "keys.json");
    const auto seven = testsupport::visibleLabel(keys, "7");
    // The delete key is found here by its symbol name, while the script's output calls it
    // "delete".
    const auto del = testsupport::visibleLabel(keys, "delete.left");
    // Both keys must be present before their centres are used to build the script.
    ASSERT_TRUE(seven && del);
    EXPECT_TRUE(testsupport::visibleLabel(keys, "keyboard.chevron.compact.down"))
        << "the hide key took the place of AC";
    // AC must be absent or hidden, because the hide key took its place.
    EXPECT_FALSE(testsupport::visibleLabel(keys, "AC"));
    {
        // The stream is scoped so the file is flushed and closed before the second run reads it.
        std::ofstream script(scratch.folder / "steps.txt");
        // A press that wanders outside its key still reports it, and clicks once.
        script << "press " << seven->x << " " << seven->y << "\n"
               << "drag " << seven->x << " " << seven->y << " " << seven->x + 120 << " "
               << seven->y - 90 << " 0.2\n"
               << "release " << seven->x + 120 << " " << seven->y - 90 << "\n"
               << "tap " << del->x << " " << del->y << "\n";
    }
    const auto pressed = testsupport::runGallery(
        {"render", "keypad", "--script", (scratch.folder / "steps.txt").string()});
    ASSERT_EQ(pressed->waitForExit(), 0) << pressed->standardError();
    // There is one sound line and one key line per key, in press order. The drag carries the press
    // 120 points right and 90 up, off the 7, yet still ends in "key 7" with a single sound. The
    // digit and delete make different sounds.
    EXPECT_EQ(testsupport::linesOf(pressed->standardOutput()),
              (std::vector<std::string>{"sound 1123", "key 7", "sound 1155", "key delete"}));
}

// Each of three rounds drags from x 330 to x 60 across the middle of the screen, waits half a
// second and saves a picture, so the pictures show the pager after one, two and three swipes.
TEST(GalleryOnboarding, swipesWalkThePagerToItsLastPageAndItsButtonFinishes) {
    const testsupport::Scratch scratch;
    {
        std::ofstream script(scratch.folder / "steps.txt");
        for (int page = 1; page <= 3; ++page) {
            script << "press 330 400\n"
                   << "drag 330 400 60 400 0.2\n"
                   << "release 60 400\n"
                   << "wait 0.5\n"
                   << "png "
                   << (scratch.folder / ("page-" + std::to_string(page) + ".png")).string() << "\n";
        }
        // After the last swipe the script taps the page's button, which prints the only expected
        // effect line.
        script << "tap-text Get Started\n";
    }
    // Scale 1 keeps the pictures small; the tree is written when the run ends, after the button
    // was tapped.
    const auto gallery =
        testsupport::runGallery({"render", "onboarding", "--scale", "1", "--script",
                                 (scratch.folder / "steps.txt").string(), "--tree",
                                 (scratch.folder / "last.json").string()});
    ASSERT_EQ(gallery->waitForExit(), 0) << gallery->standardError();
    EXPECT_EQ(testsupport::linesOf(gallery->standardOutput()),
              (std::vector<std::string>{"finished onboarding"}));

    // The last page is the gallery's own view, on screen; the three pictures differ.
    const auto last = testsupport::drawnLabels(scratch.folder / "last.json");
    const auto title = testsupport::visibleLabel(last, "Your widget, your way");
    ASSERT_TRUE(title);
    // A centre between 0 and 390 points, the default width, means the title is on screen rather
    // than on a page scrolled off to either side.
    EXPECT_GT(title->x, 0);
    EXPECT_LT(title->x, 390);
    EXPECT_TRUE(testsupport::visibleLabel(last, "Get Started"));
    const std::string first = fileContents(scratch.folder / "page-1.png");
    const std::string second = fileContents(scratch.folder / "page-2.png");
    const std::string third = fileContents(scratch.folder / "page-3.png");
    // The first picture must not be empty, so the comparisons are not between two missing files;
    // consecutive pictures must differ, so each swipe moved the pager.
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
}

}  // namespace
