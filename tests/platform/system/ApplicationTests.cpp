/*
 * Tests the application service: which object `Application::shared()` hands out, the became-active
 * notification and its sender filter, the ordered lists of scenes and windows, and the scripted
 * application that records calls and answers from a script. It also tests the desktop
 * implementation, which opens addresses through the handlers that the desktop fixture installs,
 * including the settings address. Open completions are delivered through the main queue, so
 * `openAndWait` drives that queue until it is idle. The fixture's teardown uninstalls any
 * application, so no test sees one installed by an earlier test.
 */
#include "platform/system/Application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/MainQueue.h"
#include "platform/system/DesktopApplication.h"
#include "platform/system/NotificationCenter.h"
#include "platform/system/ScriptedApplication.h"
#include "platform/system/WindowScene.h"
#include "platform/ui/EnvironmentValues.h"
#include "tests/platform/dispatch/MainQueueFixture.h"
#include "tests/platform/system/DesktopFixture.h"

namespace platform::system {
namespace {

using namespace std::chrono_literals;
using Call = ScriptedApplication::Call;

// Runs the main queue until `open` has called its completion, and gives what it was told.
std::optional<bool> openAndWait(Application& application, const std::string& url) {
    // Stays empty if the completion never runs, so a caller comparing the result with true or
    // false fails instead of reading a default.
    std::optional<bool> opened;
    application.open(url, [&](bool answer) { opened = answer; });
    // The completion must be deferred to the main queue; an implementation that answers inside
    // `open` fails here.
    EXPECT_FALSE(opened) << "the completion ran before open returned";
    // The limit is generous because a desktop open may launch a handler application and wait for
    // it.
    EXPECT_EQ(MainQueue::runUntilIdle(60s), MainQueue::RunOutcome::idle);
    return opened;
}

// An empty controller type, only so that windows have a distinct root view controller to compare
// by pointer.
struct ScreenController : ViewController {};

class ApplicationTest : public MainQueueFixture {
  protected:
    void TearDown() override {
        // Uninstalling comes before the queue fixture's own teardown, so `shared()` is back to its
        // fallback for the next test.
        Application::install(nullptr);
        MainQueueFixture::TearDown();
    }
};

TEST_F(ApplicationTest, sharedIsTheInstalledApplicationOrElseTheDesktops) {
    auto scripted = std::make_shared<ScriptedApplication>();
    Application::install(scripted);
    // The installed object itself is returned, the same pointer.
    EXPECT_EQ(Application::shared(), scripted);

    Application::install(nullptr);
    // With nothing installed, `shared()` falls back to a desktop application.
    const auto desktop = Application::shared();
    EXPECT_NE(dynamic_cast<DesktopApplication*>(desktop.get()), nullptr);
    // A second call gives the same fallback object, not a new one.
    EXPECT_EQ(Application::shared(), desktop);
    EXPECT_EQ(Application::openSettingsURLString(), "app-settings:");
}

TEST_F(ApplicationTest, becomingActivePostsTheNotificationWithTheApplicationAsSender) {
    ScriptedApplication application;
    ScriptedApplication otherApplication;
    auto& center = NotificationCenter::defaultCenter();
    int heardFromThisOne = 0;
    int heardFromAny = 0;
    // Passing `&application` as the sender filter means only notifications from that object count;
    // `fromAny` has no filter and hears both.
    const auto fromThis = center.addObserver(
        std::string(Application::didBecomeActiveNotification),
        [&](const Notification&) { ++heardFromThisOne; }, &application);
    const auto fromAny = center.addObserver(std::string(Application::didBecomeActiveNotification),
                                            [&](const Notification&) { ++heardFromAny; });

    application.becomeActive();
    otherApplication.becomeActive();
    // Both observers are removed before the counters are checked, so the lambdas holding
    // references to locals are not called after the test.
    center.removeObserver(fromThis);
    center.removeObserver(fromAny);

    EXPECT_EQ(heardFromThisOne, 1);
    // Two: one from each application.
    EXPECT_EQ(heardFromAny, 2);
}

TEST_F(ApplicationTest, connectedScenesKeepTheOrderOfConnection) {
    ScriptedApplication application;
    EXPECT_TRUE(application.connectedScenes().empty());
    const auto first = std::make_shared<WindowScene>();
    const auto second = std::make_shared<Scene>();
    const auto third = std::make_shared<WindowScene>();
    application.connect(first);
    application.connect(second);
    // Connecting `first` again and connecting null both leave the list unchanged, so the expected
    // order is first, second, third.
    application.connect(first);
    application.connect(nullptr);
    application.connect(third);
    EXPECT_EQ(application.connectedScenes(),
              (std::vector<std::shared_ptr<Scene>>{first, second, third}));

    // Disconnecting removes only that scene and keeps the others in their order.
    application.disconnect(first);
    EXPECT_EQ(application.connectedScenes(), (std::vector<std::shared_ptr<Scene>>{second, third}));
}

TEST_F(ApplicationTest, aWindowSceneListsItsWindowsWithTheirRootViewControllers) {
    WindowScene scene;
    const auto controller = std::make_shared<ScreenController>();
    const auto front = std::make_shared<Window>(controller);
    const auto back = std::make_shared<Window>();
    scene.addWindow(front);
    scene.addWindow(back);
    // A window added twice is listed once.
    scene.addWindow(front);
    ASSERT_EQ(scene.windows(), (std::vector<std::shared_ptr<Window>>{front, back}));
    EXPECT_EQ(scene.windows().front()->rootViewController(), controller);
    EXPECT_EQ(back->rootViewController(), nullptr);

    // The root controller moves to `back` before `front` is removed, so the only remaining window
    // is the one that now carries it.
    back->setRootViewController(controller);
    scene.removeWindow(front);
    ASSERT_EQ(scene.windows(), (std::vector<std::shared_ptr<Window>>{back}));
    EXPECT_EQ(scene.windows().front()->rootViewController(), controller);
}

TEST_F(ApplicationTest, theScriptedApplicationRecordsEveryCallAndAnswersFromItsScript) {
    ScriptedApplication application;
    // Only the first address is scripted as openable; `canOpenURL` answers false for any address
    // without a scripted answer.
    application.answerCanOpen("https://example.com/app/1", true);
    application.answerOpen("https://example.com/app/1", true);
    application.answerOpen("app-settings:", false);

    EXPECT_TRUE(application.canOpenURL("https://example.com/app/1"));
    EXPECT_FALSE(application.canOpenURL("app-settings:"));
    EXPECT_EQ(openAndWait(application, "https://example.com/app/1"), true);
    EXPECT_EQ(openAndWait(application, "app-settings:"), false);
    // No open answer is scripted for this address, so the completion is told false.
    EXPECT_EQ(openAndWait(application, "mailto:someone@example.com"), false);
    // A null completion is accepted, and the call is still recorded.
    application.open("https://example.com/app/1", nullptr);

    // Every call is recorded in order, the `canOpenURL` queries included, each with its kind and
    // address.
    EXPECT_EQ(application.calls(), (std::vector<Call>{
                                       {Call::Kind::canOpenURL, "https://example.com/app/1"},
                                       {Call::Kind::canOpenURL, "app-settings:"},
                                       {Call::Kind::open, "https://example.com/app/1"},
                                       {Call::Kind::open, "app-settings:"},
                                       {Call::Kind::open, "mailto:someone@example.com"},
                                       {Call::Kind::open, "https://example.com/app/1"},
                                   }));
}

TEST_F(ApplicationTest, theEnvironmentsDefaultOpenURLActionOpensThroughTheInstalledApplication) {
    auto scripted = std::make_shared<ScriptedApplication>();
    Application::install(scripted);

    // A default-made open action sends the address to the installed application's `open`, recorded
    // as one open call.
    ui::OpenURLAction()("https://apps.tallyra.app/app/6450000001");

    EXPECT_EQ(scripted->calls(),
              (std::vector<Call>{{Call::Kind::open, "https://apps.tallyra.app/app/6450000001"}}));
}

// The test desktop has a handler for "tallyra-test:" addresses and nothing else.
TEST_F(ApplicationTest, theDesktopCanOpenWhatAnApplicationHandlesByScheme) {
    // Scheme matching ignores case (the upper-case address is openable), and any address whose
    // scheme has no handler, as well as text that is not an address, is not openable.
    DesktopApplication application;
    const struct {
        const char* url;
        bool canOpen;
    } cases[] = {
        {"tallyra-test:hello", true},
        {"TALLYRA-TEST://host/path?query", true},
        {"https://example.com/", false},
        {"mailto:someone@example.com", false},
        {"no-such-scheme:anything", false},
        {"not an address", false},
        {"", false},
        {"app-settings:", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(application.canOpenURL(c.url), c.canOpen) << c.url;
    }
}

TEST_F(ApplicationTest, theDesktopOpensAnAddressWithItsHandler) {
    DesktopApplication application;
    // Percent escapes and the query reach the handler unchanged, and the handler records the whole
    // address.
    EXPECT_EQ(openAndWait(application, "tallyra-test:hello%20world?x=1"), true);
    EXPECT_EQ(testsupport::nextLaunch(), "tallyra-test:hello%20world?x=1");
}

TEST_F(ApplicationTest, theDesktopReportsAnAddressThatNothingOpens) {
    DesktopApplication application;
    for (const char* url : {"no-such-scheme:anything", "not an address"}) {
        // Standard error is captured so the test can check that the failure is reported as "cannot
        // open" with the address, followed by a reason.
        testing::internal::CaptureStderr();
        EXPECT_EQ(openAndWait(application, url), false) << url;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Application: cannot open " +
                                                              std::string(url) + ": "),
                  std::string::npos)
            << url;
    }
}

TEST_F(ApplicationTest, theSettingsAddressOpensTheDesktopsSettingsApplication) {
    // Settings entries are tried in the order given; the first is not installed, so the second,
    // which records "settings", is launched.
    DesktopApplication application(
        {"tallyra-no-such-settings.desktop", "tallyra-test-settings.desktop"});
    EXPECT_TRUE(application.canOpenURL(Application::openSettingsURLString()));
    EXPECT_EQ(openAndWait(application, Application::openSettingsURLString()), true);
    EXPECT_EQ(testsupport::nextLaunch(), "settings");
}

TEST_F(ApplicationTest, withoutASettingsApplicationTheSettingsAddressCannotOpen) {
    // With only a missing entry, the settings address is neither openable nor opened, and the
    // failure is reported on standard error.
    DesktopApplication application({"tallyra-no-such-settings.desktop"});
    EXPECT_FALSE(application.canOpenURL(Application::openSettingsURLString()));
    testing::internal::CaptureStderr();
    EXPECT_EQ(openAndWait(application, Application::openSettingsURLString()), false);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no settings application is installed"),
              std::string::npos);
}

}  // namespace
}  // namespace platform::system
