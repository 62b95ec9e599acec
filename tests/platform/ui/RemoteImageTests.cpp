// Remote images: a placeholder until the picture arrives, pictures kept in memory and fetched
// once, failures that leave the placeholder.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/dispatch/MainQueue.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"
#include "tests/platform/ui/PictureBytes.h"
#include "tests/support/TestHttpsServer.h"

namespace platform::ui {
namespace {

using testsupport::TestHttpsServer;

class RemoteImageTest : public testing::Test {
  protected:
    RemoteImageTest() {
        MainQueue::adoptCurrentThread();
        configuration.size = {100, 100};
        configuration.safeAreaInsets = {};
        configuration.scale = 1;
        // 4 x 2 pixels: red on the left, blue on the right.
        server.answer("GET", "/icons/a.png", 200, redBluePng(4, 2), "image/png");
        server.answer("GET", "/icons/b.jpg", 200, redBlueJpeg(16, 8), "image/jpeg");
        server.answer("GET", "/icons/text.png", 200, "<html>not here</html>", "text/html");
    }

    // The image as the kit shows an icon: fitted into a 60-point square and clipped.
    View icon(std::optional<std::string> url) {
        return View(RemoteImage(std::move(url), loader).resizable())
            .aspectRatio(std::nullopt, ContentMode::fit)
            .frame(60, 60)
            .clipShape(Shape::roundedRectangle(12, Shape::CornerStyle::continuous));
    }

    static void settle() {
        ASSERT_EQ(MainQueue::runUntilIdle(std::chrono::seconds(30)), MainQueue::RunOutcome::idle);
    }

    // The pictures drawn in the host's tree.
    static std::vector<const LaidOutView*> pictures(ViewHost& host) {
        return host.presentedTree().findAll([](const LaidOutView& view) {
            return view.kind == ViewKind::image && view.image != nullptr;
        });
    }

    TestHttpsServer server;
    ImageLoader loader;
    ViewHost::Configuration configuration;
    ManualFrameClock clock;
};

TEST_F(RemoteImageTest, thePlaceholderStandsUntilThePictureArrivesFittedIntoItsFrame) {
    struct Case {
        const char* path;
        // The picture's frame once fitted into the 60-point square at (20, 20).
        Rect fitted;
    };
    for (const Case& c :
         {Case{"/icons/a.png", {20, 35, 60, 30}}, Case{"/icons/b.jpg", {20, 35, 60, 30}}}) {
        ViewHost host(icon(server.url(c.path)), configuration, clock);
        host.update();
        EXPECT_TRUE(pictures(host).empty()) << c.path;
        const Image::Pixel waiting = host.render().value().pixel(50, 50);
        EXPECT_NEAR(waiting.blue, waiting.red, 2) << c.path << ": a grey placeholder";
        EXPECT_EQ(waiting.alpha, 255) << c.path;

        settle();
        host.update();
        const auto shown = pictures(host);
        ASSERT_EQ(shown.size(), 1u) << c.path;
        EXPECT_EQ(shown[0]->contentFrame, c.fitted) << c.path;
        const auto drawn = host.render();
        EXPECT_GT(drawn.value().pixel(30, 50).red, 200) << c.path;
        EXPECT_GT(drawn.value().pixel(70, 50).blue, 200) << c.path;
        // Above the fitted picture, inside the frame: nothing drawn.
        EXPECT_EQ(drawn.value().pixel(50, 25).alpha, 0) << c.path;
    }
}

TEST_F(RemoteImageTest, aPictureIsFetchedOnceForEveryViewThatShowsItAndThenComesFromMemory) {
    const std::string url = server.url("/icons/a.png");
    // Two views asking at once share one transfer.
    ViewHost host(hstack({icon(url), icon(url)}), configuration, clock);
    host.update();
    settle();
    host.update();
    EXPECT_EQ(pictures(host).size(), 2u);
    EXPECT_EQ(server.requestCount(), 1u);

    // A view made later shows the picture at its first frame.
    ViewHost later(icon(url), configuration, clock);
    later.update();
    EXPECT_EQ(pictures(later).size(), 1u);
    EXPECT_EQ(server.requestCount(), 1u);

    // Forgotten, it is fetched again.
    loader.removeAll();
    ViewHost again(icon(url), configuration, clock);
    again.update();
    settle();
    again.update();
    EXPECT_EQ(pictures(again).size(), 1u);
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(RemoteImageTest, whatCannotBeShownLeavesThePlaceholderAndIsAskedForAgainLater) {
    struct Case {
        const char* name;
        std::optional<std::string> url;
        std::size_t requests;
    };
    const Case cases[] = {
        {"no address", std::nullopt, 0},
        {"a relative address", "42.png", 0},
        {"not found", server.url("/icons/missing.png"), 1},
        {"not a picture", server.url("/icons/text.png"), 1},
    };
    for (const Case& c : cases) {
        const std::size_t before = server.requestCount();
        {
            ViewHost host(icon(c.url), configuration, clock);
            host.update();
            settle();
            host.update();
            EXPECT_TRUE(pictures(host).empty()) << c.name;
            const Image::Pixel pixel = host.render().value().pixel(50, 50);
            EXPECT_EQ(pixel.alpha, 255) << c.name << ": the placeholder stays";
        }
        EXPECT_EQ(server.requestCount() - before, c.requests) << c.name;
        // Failures are not kept: a new view asks again.
        ViewHost again(icon(c.url), configuration, clock);
        again.update();
        settle();
        EXPECT_EQ(server.requestCount() - before, 2 * c.requests) << c.name;
    }
}

TEST(ImageLoader, theLeastRecentlyUsedPictureGoesFirstWhenMemoryIsFull) {
    MainQueue::adoptCurrentThread();
    TestHttpsServer server;
    for (const char* name : {"/a.png", "/b.png", "/c.png"}) {
        server.answer("GET", name, 200, redBluePng(4, 2), "image/png");
    }
    // Room for two pictures of 4 x 2 pixels, 32 bytes each.
    ImageLoader loader(64);
    auto load = [&](const char* name) {
        loader.load(server.url(name),
                    [](const ImageLoader::Outcome& outcome) { EXPECT_TRUE(outcome.ok()); });
        ASSERT_EQ(MainQueue::runUntilIdle(std::chrono::seconds(30)), MainQueue::RunOutcome::idle);
    };
    load("/a.png");
    load("/b.png");
    // Seen again, "a" is now the most recently used.
    EXPECT_NE(loader.cached(server.url("/a.png")), nullptr);
    load("/c.png");
    EXPECT_NE(loader.cached(server.url("/a.png")), nullptr);
    EXPECT_EQ(loader.cached(server.url("/b.png")), nullptr);
    EXPECT_NE(loader.cached(server.url("/c.png")), nullptr);
    EXPECT_EQ(loader.totalCost(), 64u);
}

}  // namespace
}  // namespace platform::ui
