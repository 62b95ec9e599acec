// The gallery's ad screens end to end: the executable against the sample ad service, read back
// through its effect and console lines and its laid-out tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/apps/AdServerProcess.h"
#include "tests/apps/nuvkit-gallery/GalleryProcess.h"

namespace {

using testsupport::Scratch;

class GalleryAdsTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto announced = service->waitUntilReady();
        ASSERT_TRUE(announced) << service->standardError();
        origin = *announced;
    }

    // The gallery showing `screen` with `steps` as its script, its ads from `adOrigin`.
    std::unique_ptr<testsupport::ChildProcess> run(const std::string& screen,
                                                   const std::string& steps,
                                                   const std::string& adOrigin,
                                                   std::vector<std::string> more = {}) {
        const auto script = scratch.folder / (screen + ".txt");
        std::ofstream(script) << steps;
        std::vector<std::string> arguments{"render", screen, "--script", script.string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return testsupport::runGallery(
            arguments, {"NUVKIT_AD_ORIGIN=" + adOrigin, "SSL_CERT_FILE=" + service->caFile()});
    }

    Scratch scratch;
    std::unique_ptr<testsupport::SampleServiceProcess> service =
        testsupport::startAdServer({"--port", "0"});
    std::string origin;
};

TEST_F(GalleryAdsTest, theAppOpenAdArrivesComesUpAndItsCloseButtonEndsItAndLoadsTheNext) {
    // The cover comes up from the bottom: a second wait lets it arrive before the tap.
    const auto gallery = run("app-open-ad", "wait 1\nwait 1\ntap-text Close\nwait 1\n", origin);
    ASSERT_EQ(gallery->waitForExit(), 0) << gallery->standardError();
    EXPECT_EQ(testsupport::linesOf(gallery->standardOutput()),
              (std::vector<std::string>{"Ad is ready", "present ad", "dismiss ad", "Ad is ready"}));
    // The first load and the one after the dismissal.
    const auto logged = testsupport::linesOf(service->standardError());
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "GET /v1/ads/app-open 200"), 2)
        << service->standardError();
}

TEST_F(GalleryAdsTest, theBannerShowsTheServicesBannerAtTheBottomAcrossTheWidth) {
    const auto tree = scratch.folder / "banner.json";
    const auto gallery = run("banner", "wait 1\n", origin, {"--tree", tree.string()});
    ASSERT_EQ(gallery->waitForExit(), 0) << gallery->standardError();
    EXPECT_EQ(gallery->standardOutput(), "");
    const auto banner = testsupport::visibleLabel(testsupport::drawnLabels(tree), "house-banner");
    ASSERT_TRUE(banner);
    // Centred across the 390-point screen, right above the bottom safe area (844 - 34 - 25).
    EXPECT_DOUBLE_EQ(banner->x, 195);
    EXPECT_DOUBLE_EQ(banner->y, 785);
}

TEST_F(GalleryAdsTest, withTheServiceStoppedTheBannerWritesTheFailureLine) {
    service->signal(SIGTERM);
    ASSERT_EQ(service->waitForExit(), 0) << service->standardError();
    const auto gallery = run("banner", "wait 1\n", origin);
    ASSERT_EQ(gallery->waitForExit(), 0) << gallery->standardError();
    const auto printed = testsupport::linesOf(gallery->standardOutput());
    ASSERT_EQ(printed.size(), 1u) << gallery->standardOutput();
    EXPECT_THAT(printed[0], testing::StartsWith("Error when receiving ads: The ad service at " +
                                                origin + " cannot be reached: "));
}

TEST_F(GalleryAdsTest, withoutAnAdServiceNamedNoAdComesAndTheBannerSaysWhatToSet) {
    const auto banner = run("banner", "wait 1\n", "");
    ASSERT_EQ(banner->waitForExit(), 0) << banner->standardError();
    EXPECT_EQ(testsupport::linesOf(banner->standardOutput()),
              std::vector<std::string>{"Error when receiving ads: No ad service to load ads "
                                       "from: set NUVKIT_AD_ORIGIN to its origin, such as "
                                       "https://127.0.0.1:8444."});
    // A failed load of the app-open ad writes nothing and shows nothing.
    const auto appOpen = run("app-open-ad", "wait 1\ntap-text Show ad if loaded\nwait 1\n", "");
    ASSERT_EQ(appOpen->waitForExit(), 0) << appOpen->standardError();
    EXPECT_EQ(appOpen->standardOutput(), "");
}

}  // namespace
