// Banner views: loaded for their ad unit from the installed back-end, drawn empty at their size
// until an ad arrives, the delegate told how each load ended.
#include "platform/system/BannerView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/MainQueue.h"
#include "platform/system/ScriptedAdBackend.h"
#include "platform/ui/BitmapImage.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/ViewRepresentable.h"
#include "platform/ui/Views.h"
#include "tests/platform/dispatch/MainQueueFixture.h"
#include "tests/platform/ui/BluePicture.h"

namespace platform::system {
namespace {

using namespace std::chrono_literals;
namespace ui = platform::ui;

// Records each delegate call as one line, "received" with the ad's identifier or "failed" with the
// error text, so tests can compare both the number and the order of calls.
struct HeardBannerDelegate : BannerViewDelegate {
    std::vector<std::string> heard;

    void bannerViewDidReceiveAd(BannerView& banner) override {
        heard.push_back("received " + banner.ad()->identifier);
    }
    void bannerViewDidFailToReceiveAd(BannerView&, const AdError& error) override {
        heard.push_back("failed " + error.localizedDescription);
    }
};

// The picture is 64 by 10, unlike the banner, so a drawing at 320 by 50 shows that the banner
// keeps its own size.
std::shared_ptr<const ui::ImageContent> picture() {
    return testsupport::bluePicture({64, 10});
}

class BannerViewTest : public MainQueueFixture {
  protected:
    void SetUp() override {
        MainQueueFixture::SetUp();
        // Each test gets a fresh scripted back-end, installed before the banner can load.
        AdBackend::install(backend);
        banner->setDelegate(delegate);
    }
    void TearDown() override {
        AdBackend::install(nullptr);
        MainQueueFixture::TearDown();
    }

    // Runs the main queue until idle, where the back-end's answers are delivered to the banner.
    void settle() { ASSERT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle); }

    // The banner's drawing laid out in a roomy canvas.
    ui::LaidOutView drawn() { return ui::layoutView(banner->view(), {390, 200}); }

    std::shared_ptr<ScriptedAdBackend> backend = std::make_shared<ScriptedAdBackend>();
    std::shared_ptr<BannerView> banner = std::make_shared<BannerView>(AdSize::banner());
    std::shared_ptr<HeardBannerDelegate> delegate = std::make_shared<HeardBannerDelegate>();
};

TEST_F(BannerViewTest, aLoadedAdIsDrawnAtTheBannersSizeAndTheDelegateHearsOfIt) {
    // Before any ad arrives, the banner draws as a plain color at its size.
    EXPECT_EQ(drawn().kind, ui::ViewKind::color);
    EXPECT_EQ(drawn().frame.width, 320);
    EXPECT_EQ(drawn().frame.height, 50);

    banner->setAdUnitID("ca-app-pub-1/banner");
    int redraws = 0;
    // Hosts the banner itself as the platform view, so the host is told to redraw when an ad
    // arrives.
    struct Wrapper : ui::ViewRepresentable {
        std::shared_ptr<BannerView> banner;
        std::shared_ptr<ui::PlatformView> makeView(const ui::RepresentableContext&) const override {
            return banner;
        }
    };
    ui::ManualFrameClock clock;
    Wrapper wrapper;
    wrapper.banner = banner;
    ui::ViewHost host(wrapper, {}, clock);
    host.onNeedsDisplay = [&redraws] { ++redraws; };
    host.update();
    // The first update draws the banner once, and the counter is reset so that only redraws caused
    // by the ad are counted.
    redraws = 0;

    banner->load(AdRequest{});
    ASSERT_EQ(backend->loads().size(), 1u);
    EXPECT_EQ(backend->loads()[0].format, AdBackend::Format::banner);
    EXPECT_EQ(backend->loads()[0].adUnitID, "ca-app-pub-1/banner");
    // Answers load 0, the first recorded, with an ad whose headline and body are empty.
    backend->complete(0, {"house-banner-1", "", "", picture()});
    settle();
    EXPECT_EQ(delegate->heard, std::vector<std::string>{"received house-banner-1"});
    EXPECT_EQ(drawn().kind, ui::ViewKind::image);
    EXPECT_EQ(drawn().frame.width, 320);
    EXPECT_EQ(drawn().frame.height, 50);
    // The view that shows it was drawn again.
    host.update();
    EXPECT_GT(redraws, 0);
    const auto images = host.presentedTree().findAll(
        [](const ui::LaidOutView& view) { return view.kind == ui::ViewKind::image; });
    EXPECT_EQ(images.size(), 1u);
}

TEST_F(BannerViewTest, aFailedLoadTellsTheDelegateWhyAndDrawsNothingNew) {
    struct Case {
        const char* name;
        std::string adUnitID;
        bool asksTheBackEnd;
        std::string heard;
    };
    // Without an ad unit ID, the load fails without asking the back-end, yet the delegate is still
    // told only once the main queue runs.
    const Case cases[] = {
        {"back-end fails", "unit", true, "failed no fill today"},
        {"no ad unit", "", false, "failed The banner has no ad unit ID to load an ad for."},
    };
    for (const Case& c : cases) {
        delegate->heard.clear();
        const std::size_t before = backend->loads().size();
        banner->setAdUnitID(c.adUnitID);
        banner->load(AdRequest{});
        EXPECT_EQ(backend->loads().size() - before, c.asksTheBackEnd ? 1u : 0u) << c.name;
        if (c.asksTheBackEnd) {
            // Index `before` is the load just recorded, since earlier cases leave their loads in
            // the list.
            backend->fail(before, {AdError::Code::noFill, "no fill today"});
        }
        EXPECT_TRUE(delegate->heard.empty()) << c.name << ": told before the main queue ran";
        settle();
        EXPECT_EQ(delegate->heard, std::vector<std::string>{c.heard}) << c.name;
        EXPECT_FALSE(banner->ad()) << c.name;
        EXPECT_EQ(drawn().kind, ui::ViewKind::color) << c.name;
    }
}

TEST_F(BannerViewTest, onlyTheLatestLoadCountsAndABannerThatIsGoneDropsItsAnswer) {
    banner->setAdUnitID("unit");
    banner->load(AdRequest{});
    banner->load(AdRequest{});
    // Answers are given in reverse order; only the answer to the latest load, index 1, reaches the
    // delegate and the banner.
    backend->complete(1, {"latest", "", "", picture()});
    backend->complete(0, {"earlier", "", "", picture()});
    settle();
    EXPECT_EQ(delegate->heard, std::vector<std::string>{"received latest"});
    EXPECT_EQ(banner->ad()->identifier, "latest");

    banner->load(AdRequest{});
    // Once the banner is released before its answer, the answer is dropped and the delegate hears
    // nothing more.
    banner.reset();
    backend->complete(2, {"too late", "", "", picture()});
    settle();
    EXPECT_EQ(delegate->heard, std::vector<std::string>{"received latest"});
}

TEST_F(BannerViewTest, theRootViewControllerIsHeldWeaklyAndKnownToBeSetEvenToNone) {
    // Whether a controller was ever set is tracked apart from its value, so a banner set to no
    // controller still reports one as set.
    EXPECT_FALSE(banner->hasRootViewController());
    banner->setRootViewController({});
    EXPECT_TRUE(banner->hasRootViewController());
    EXPECT_EQ(banner->rootViewController(), nullptr);
    struct PlainController : ViewController {};
    std::shared_ptr<ViewController> controller = std::make_shared<PlainController>();
    banner->setRootViewController(controller);
    EXPECT_EQ(banner->rootViewController(), controller);
    // The banner keeps only a weak reference, so releasing the last strong reference makes it
    // report none.
    controller.reset();
    EXPECT_EQ(banner->rootViewController(), nullptr);
}

}  // namespace
}  // namespace platform::system
