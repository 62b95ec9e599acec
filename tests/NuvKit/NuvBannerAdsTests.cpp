// The banner strip: no room and no banner when hidden; shown, the full width and at most 50 points,
// one banner loaded for its place however often the body is evaluated; the failure's console line.
#include "NuvKit/NuvBannerAds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/MainQueue.h"
#include "platform/system/WindowScene.h"
#include "platform/ui/BitmapImage.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"
#include "tests/NuvKit/ScriptedAdsFixture.h"
#include "tests/platform/ui/BluePicture.h"

namespace NuvKit {
namespace {

namespace sys = platform::system;
namespace ui = platform::ui;

// A 32 by 5 point blue picture from the test support stands as the loaded banner's image.
std::shared_ptr<const ui::ImageContent> picture() {
    return testsupport::bluePicture({32, 5});
}

class NuvBannerAdsTest : public ScriptedAdsFixture {
  protected:
    // The banner at the top of a screen, a marker right under it.
    static ui::View screen(const NuvBannerAds& banner) {
        // With zero spacing, "under" sits right below whatever room the banner takes.
        return ui::vstack(ui::Alignment::center, 0, {banner, ui::text("under"), ui::spacer()});
    }
    // Where the banner's strip lies: the frame of at most 50 points that the banner put in the
    // tree; none when it put nothing there.
    static std::vector<ui::Rect> strips(const ui::LaidOutView& tree) {
        // The walk visits every laid-out view and keeps the outer rect of each frame layer whose
        // maximum height is exactly 50; any other frame is ignored, so an empty list means the
        // banner added no strip.
        std::vector<ui::Rect> found;
        tree.walk([&found](const ui::LaidOutView& view) {
            for (const auto* layer : view.layersOf(ui::Modifier::Kind::frame)) {
                if (layer->modifier.get<ui::Frame>()->maxHeight == 50) {
                    found.push_back(layer->outer);
                }
            }
        });
        return found;
    }

    ui::ManualFrameClock clock;
};

TEST_F(NuvBannerAdsTest, hiddenItTakesNoRoomAndMakesNoBanner) {
    ui::ViewHost host(screen(NuvBannerAds("unit-banner", false)), {}, clock);
    host.update();
    settle();
    EXPECT_TRUE(strips(host.presentedTree()).empty());
    // Right under the safe area's top, as if the banner were not there.
    EXPECT_DOUBLE_EQ(host.presentedTree().findText("under")->frame.y, 47);
    // No load reaches the scripted backend for a hidden banner, even after the queue has run.
    EXPECT_TRUE(backend->loads().empty());
}

TEST_F(NuvBannerAdsTest, shownItTakesTheFullWidthAndAtMostFiftyPoints) {
    struct Case {
        ui::Size offered;
        ui::Size strip;
    };
    // The strip takes the whole offered width; its height is 50 unless less is offered, as the
    // 30-point case shows.
    for (const Case& c :
         {Case{{390, 400}, {390, 50}}, Case{{200, 400}, {200, 50}}, Case{{390, 30}, {390, 30}}}) {
        ui::ViewHost::Configuration configuration;
        configuration.size = c.offered;
        // Without safe-area insets the strip's size depends on the offered size alone.
        configuration.safeAreaInsets = {};
        ui::ViewHost host(ui::vstack(ui::Alignment::center, 0, {NuvBannerAds("unit-banner", true)}),
                          configuration, clock);
        host.update();
        const auto found = strips(host.presentedTree());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found.front().width, c.strip.width) << c.offered.width;
        EXPECT_EQ(found.front().height, c.strip.height) << c.offered.height;
    }
    // The three hosts each started a load that is left pending; settle runs the queued work before
    // the test ends.
    settle();
}

TEST_F(NuvBannerAdsTest, itLoadsOncePerPlaceAndAReevaluatedBodyKeepsTheBannerOnScreen) {
    ui::ViewHost host(screen(NuvBannerAds("unit-banner", true)), {}, clock);
    host.update();
    // A fresh banner value of the same unit replaces the root three times, and the backend still
    // sees one load.
    for (int again = 0; again < 3; ++again) {
        host.setRoot(screen(NuvBannerAds("unit-banner", true)));
        host.update();
    }
    ASSERT_EQ(backend->loads().size(), 1u);
    EXPECT_EQ(backend->loads()[0].format, sys::AdBackend::Format::banner);
    EXPECT_EQ(backend->loads()[0].adUnitID, "unit-banner");
    // Load 0 completes with content named "house-banner" and the picture; after the queue runs,
    // the next update shows it.
    backend->complete(0, {"house-banner", "", "", picture()});
    settle();
    host.update();
    // Exactly one image view must be in the tree, which shows that the re-evaluated bodies kept a
    // single banner.
    const auto images = host.presentedTree().findAll(
        [](const ui::LaidOutView& view) { return view.kind == ui::ViewKind::image; });
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images.front()->view.node().imageName, "house-banner");
    // The banner's own size, centred in the strip.
    EXPECT_EQ(images.front()->contentFrame, (ui::Rect{35, 47, 320, 50}));

    // Hidden, the banner goes; shown again, a new one loads.
    host.setRoot(screen(NuvBannerAds("unit-banner", false)));
    host.update();
    host.setRoot(screen(NuvBannerAds("unit-banner", true)));
    host.update();
    // Hiding then showing starts a second load, index 1.
    EXPECT_EQ(backend->loads().size(), 2u);
    // The failure prints its console line; stdout is captured around settle and thrown away so the
    // line stays out of the test's output.
    backend->fail(1, {sys::AdError::Code::noFill, "x"});
    testing::internal::CaptureStdout();
    settle();
    testing::internal::GetCapturedStdout();
}

TEST_F(NuvBannerAdsTest, aFailureWritesOneLineAndLeavesTheStripInPlace) {
    // An empty description still yields the fixed prefix and the newline.
    for (const std::string description : {"Request Error: No ad to show.", ""}) {
        // Every load this backend sees from now on fails with no fill and the case's description.
        backend->answerLoadsWith([description](const sys::ScriptedAdBackend::Load&) {
            return platform::Result<sys::AdContent, sys::AdError>(
                sys::AdError{sys::AdError::Code::noFill, description});
        });
        ui::ViewHost host(screen(NuvBannerAds("unit-banner", true)), {}, clock);
        host.update();
        testing::internal::CaptureStdout();
        settle();
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Error when receiving ads: " + description + "\n");
        host.update();
        // After the failure the strip keeps its place at its full 50 points.
        ASSERT_EQ(strips(host.presentedTree()).size(), 1u);
        EXPECT_EQ(strips(host.presentedTree()).front().height, 50);
    }
}

TEST_F(NuvBannerAdsTest, theRootViewControllerIsTheFirstWindowScenesOrLeftUnset) {
    // A bare subclass is enough to give the window a root controller to compare by identity.
    struct PlainController : sys::ViewController {};
    std::shared_ptr<sys::ViewController> root = std::make_shared<PlainController>();
    auto windowScene = std::make_shared<sys::WindowScene>();
    windowScene->addWindow(std::make_shared<sys::Window>(root));
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<sys::Scene>> scenes;
        bool set;
        std::shared_ptr<sys::ViewController> expected;
    };
    // Only the first connected scene counts: a window scene's first window gives its root, a
    // window scene with no window still sets the root but to null, and a plain scene first or no
    // scene leaves it unset.
    const Case cases[] = {
        {"window scene first", {windowScene}, true, root},
        {"another scene first", {std::make_shared<sys::Scene>(), windowScene}, false, nullptr},
        {"window scene without a window", {std::make_shared<sys::WindowScene>()}, true, nullptr},
        {"no scene", {}, false, nullptr},
    };
    for (const Case& c : cases) {
        // A new application per case keeps scenes from earlier cases out, and installing it
        // replaces the fixture's one.
        application = std::make_shared<sys::ScriptedApplication>();
        for (const auto& scene : c.scenes) {
            application->connect(scene);
        }
        sys::Application::install(application);
        auto banner = std::make_shared<sys::BannerView>(sys::AdSize::banner());
        // The controller is hosted alone with the given banner view; updating the host is what
        // sets its unit, root controller and delegate.
        ui::ViewHost host(NuvBannerAds::BannerVC(banner, "unit-banner"), {}, clock);
        host.update();
        EXPECT_EQ(banner->adUnitID(), "unit-banner") << c.name;
        EXPECT_EQ(banner->hasRootViewController(), c.set) << c.name;
        EXPECT_EQ(banner->rootViewController(), c.expected) << c.name;
        EXPECT_NE(banner->delegate(), nullptr) << c.name;
    }
    testing::internal::CaptureStdout();
    // Each case's banner started a load; every one fails with a blank description, with the
    // printed lines captured and dropped.
    for (std::size_t i = 0; i < backend->loads().size(); ++i) {
        backend->fail(i, {sys::AdError::Code::noFill, ""});
    }
    settle();
    testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace NuvKit
