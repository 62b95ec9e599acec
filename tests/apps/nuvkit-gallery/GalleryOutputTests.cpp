// The files that `render` writes at the end: a tree that cannot be written fails the run and says
// which file and why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/apps/nuvkit-gallery/GalleryProcess.h"

namespace {

TEST(GalleryOutput, aTreeThatCannotBeWrittenEndsTheRunWithItsReason) {
    const testsupport::Scratch scratch;
    const std::string png = (scratch.folder / "palette.png").string();
    const std::string tree = (scratch.folder / "missing" / "palette.json").string();
    const auto gallery =
        testsupport::runGallery({"render", "palette", "--png", png, "--tree", tree});
    EXPECT_EQ(gallery->waitForExit(), 1);
    EXPECT_EQ(gallery->standardError(),
              "nuvkit-gallery: cannot write " + tree + ": No such file or directory\n");
    // The picture comes first and stays.
    EXPECT_TRUE(std::filesystem::is_regular_file(png));
    EXPECT_FALSE(std::filesystem::exists(scratch.folder / "missing"));
}

}  // namespace
