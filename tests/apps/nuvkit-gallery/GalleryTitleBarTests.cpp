// The gallery's executable, end to end: the title bar driven by a script, read back through the
// effect lines and the laid-out tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/apps/nuvkit-gallery/GalleryProcess.h"

namespace {

using testsupport::DrawnLabel;

TEST(GalleryTitleBar, aScriptClosesTheBarWithItsButtonAndBringsItBack) {
    const testsupport::Scratch scratch;
    // First run: where the bar's buttons are drawn.
    const auto first = testsupport::runGallery(
        {"render", "title-bar", "--tree", (scratch.folder / "start.json").string()});
    ASSERT_EQ(first->waitForExit(), 0) << first->standardError();
    const auto start = testsupport::drawnLabels(scratch.folder / "start.json");
    std::vector<DrawnLabel> xmarks;
    for (const DrawnLabel& found : start) {
        if (found.label == "xmark") {
            xmarks.push_back(found);
        }
    }
    ASSERT_EQ(xmarks.size(), 3u);
    EXPECT_FALSE(xmarks[0].hidden);
    EXPECT_TRUE(xmarks[1].hidden);

    // Second run: a tap on the hidden button does nothing, one on the shown button dismisses the
    // cover, and the gallery's own button presents it again.
    {
        std::ofstream script(scratch.folder / "steps.txt");
        script << "tap " << xmarks[1].x << " " << xmarks[1].y << "\n"
               << "tap " << xmarks[0].x << " " << xmarks[0].y << "\n"
               << "wait 0.4\n"
               << "tree " << (scratch.folder / "dismissed.json").string() << "\n"
               << "tap-text Show title bar\n"
               << "wait 0.4\n";
    }
    const auto second = testsupport::runGallery({"render", "title-bar", "--script",
                                                 (scratch.folder / "steps.txt").string(), "--tree",
                                                 (scratch.folder / "end.json").string()});
    ASSERT_EQ(second->waitForExit(), 0) << second->standardError();
    EXPECT_EQ(testsupport::linesOf(second->standardOutput()),
              (std::vector<std::string>{"present cover", "dismiss cover", "present cover"}));

    // Dismissed, the gallery's page shows; presented again, the bar is back where it was.
    std::vector<std::string> labels;
    for (const DrawnLabel& found : testsupport::drawnLabels(scratch.folder / "dismissed.json")) {
        labels.push_back(found.label);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"The title bar was dismissed", "Show title bar"}));
    const auto settings = testsupport::visibleLabel(
        testsupport::drawnLabels(scratch.folder / "end.json"), "Settings");
    const auto was = testsupport::visibleLabel(start, "Settings");
    ASSERT_TRUE(settings && was);
    EXPECT_EQ(settings->x, was->x);
    EXPECT_EQ(settings->y, was->y);
}

TEST(GalleryTitleBar, aScriptThatTapsATextNobodyCanSeeFailsAndNamesTheLine) {
    const testsupport::Scratch scratch;
    {
        std::ofstream script(scratch.folder / "steps.txt");
        // Under the cover: drawn, but covered.
        script << "wait 0\ntap-text Show title bar\n";
    }
    const auto gallery = testsupport::runGallery(
        {"render", "title-bar", "--script", (scratch.folder / "steps.txt").string()});
    EXPECT_EQ(gallery->waitForExit(), 1);
    EXPECT_THAT(
        gallery->standardError(),
        testing::HasSubstr("script line 2: no visible text reads exactly \"Show title bar\""));
}

}  // namespace
