// The permission checks: each location status and browser state to its published Boolean, the
// first location callback deciding, a check that waits and one that supersedes it, and the checks
// that becoming active runs, location first.
#include "NuvKit/PermissionHelper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/AvahiServiceBrowserBackend.h"
#include "platform/system/ScriptedApplication.h"
#include "platform/system/ScriptedLocationBackend.h"
#include "platform/system/ScriptedServiceBrowserBackend.h"
#include "tests/platform/dispatch/MainQueueFixture.h"

namespace NuvKit {
namespace {

using namespace std::chrono_literals;
namespace sys = platform::system;
using sys::AuthorizationCallbacks;
using sys::AuthorizationStatus;
using BrowserState = sys::ServiceBrowser::State;

// A helper of the test's own: the shared one lives for the whole process.
struct TestHelper : PermissionHelper {
    explicit TestHelper(std::shared_ptr<sys::LocationBackend> backend)
        : PermissionHelper(sys::LocationManager::make(std::move(backend))) {}
};

// Counts how often a check's completion ran.
struct Completions {
    std::shared_ptr<std::atomic<int>> count = std::make_shared<std::atomic<int>>(0);
    PermissionHelper::Completion next() {
        return [count = count] { ++*count; };
    }
    int operator*() const { return count->load(); }
};

class PermissionHelperTest : public platform::MainQueueFixture {
  protected:
    void SetUp() override {
        MainQueueFixture::SetUp();
        sys::ServiceBrowserBackend::install(browsers);
    }
    void TearDown() override {
        helper.reset();
        sys::ServiceBrowserBackend::install(nullptr);
        MainQueueFixture::TearDown();
    }

    // Sets both statuses as a host may, before a check.
    void preset(bool location, bool network) {
        helper->locationPermissionStatus.set(location);
        helper->localNetworkPermissionStatus.set(network);
    }

    std::shared_ptr<sys::ScriptedLocationBackend> location =
        std::make_shared<sys::ScriptedLocationBackend>();
    std::shared_ptr<sys::ScriptedServiceBrowserBackend> browsers =
        std::make_shared<sys::ScriptedServiceBrowserBackend>();
    std::shared_ptr<TestHelper> helper = std::make_shared<TestHelper>(location);
};

TEST_F(PermissionHelperTest, aDecidedLocationStatusIsPublishedWithoutAsking) {
    EXPECT_FALSE(helper->locationPermissionStatus.get());
    EXPECT_FALSE(helper->localNetworkPermissionStatus.get());
    struct Case {
        int status;
        bool granted;
    };
    // Restricted counts as denied does; a status the platform does not name, as not granted.
    for (const Case c : {Case{3, true}, Case{4, true}, Case{1, false}, Case{2, false},
                         Case{5, false}, Case{-1, false}}) {
        location->setAuthorizationStatus(static_cast<AuthorizationStatus>(c.status));
        preset(!c.granted, false);
        Completions done;
        helper->checkPermission(PermissionType::location, done.next());
        settle();
        EXPECT_EQ(helper->locationPermissionStatus.get(), c.granted) << "status " << c.status;
        EXPECT_EQ(*done, 1) << "status " << c.status;
    }
    EXPECT_EQ(location->requestCount(), 0);
    EXPECT_TRUE(browsers->started().empty());
}

TEST_F(PermissionHelperTest, notDeterminedAsksAndTheFirstCallbackDecidesWhateverItSays) {
    struct Case {
        const char* name;
        std::vector<sys::AuthorizationChange> answer;
        bool granted;
    };
    const Case cases[] = {
        {"allowed",
         {{AuthorizationStatus::authorizedWhenInUse, AuthorizationCallbacks::both}},
         true},
        {"refused", {{AuthorizationStatus::denied, AuthorizationCallbacks::both}}, false},
        {"first callback still not determined",
         {{AuthorizationStatus::notDetermined, AuthorizationCallbacks::both},
          {AuthorizationStatus::authorizedWhenInUse, AuthorizationCallbacks::both}},
         false},
        {"only the entry with the status",
         {{AuthorizationStatus::authorizedAlways, AuthorizationCallbacks::withStatus}},
         true},
        {"two in a row, the first decides",
         {{AuthorizationStatus::authorizedWhenInUse, AuthorizationCallbacks::withoutStatus},
          {AuthorizationStatus::denied, AuthorizationCallbacks::withStatus}},
         true},
    };
    int requests = 0;
    for (const Case& c : cases) {
        location->setAuthorizationStatus(AuthorizationStatus::notDetermined);
        location->answerRequestsWith(c.answer);
        preset(!c.granted, false);
        Completions done;
        helper->checkPermission(PermissionType::location, done.next());
        settle();
        EXPECT_EQ(location->requestCount(), ++requests) << c.name;
        EXPECT_EQ(helper->locationPermissionStatus.get(), c.granted) << c.name;
        EXPECT_EQ(*done, 1) << c.name;
    }
}

TEST_F(PermissionHelperTest, aWaitingCheckKeepsTheStatusUntilAnswerAndASecondCheckEndsIt) {
    preset(true, false);
    Completions first;
    helper->checkPermission(PermissionType::location, first.next());
    settle();
    // No callback: the check waits and the status stays what it was.
    EXPECT_EQ(location->requestCount(), 1);
    EXPECT_EQ(*first, 0);
    EXPECT_TRUE(helper->locationPermissionStatus.get());

    // A second check takes its place: the first ends without an answer of its own.
    Completions second;
    helper->checkPermission(PermissionType::location, second.next());
    settle();
    EXPECT_EQ(location->requestCount(), 2);
    EXPECT_EQ(*first, 1);
    EXPECT_EQ(*second, 0);
    EXPECT_TRUE(helper->locationPermissionStatus.get());

    // The user's answer reaches the second check alone.
    location->deliver({{AuthorizationStatus::denied, AuthorizationCallbacks::both}});
    settle();
    EXPECT_FALSE(helper->locationPermissionStatus.get());
    EXPECT_EQ(*first, 1);
    EXPECT_EQ(*second, 1);
}

TEST_F(PermissionHelperTest, eachBrowserStateSetsTheLocalNetworkStatusAndLaterStatesPublishAgain) {
    struct Case {
        const char* name;
        BrowserState state;
        bool presetTo;
        bool expected;
    };
    const Case cases[] = {
        {"ready", BrowserState::ready(), false, true},
        {"failed", BrowserState::failed({-1, "Daemon not running"}), true, false},
        {"waiting", BrowserState::waiting({-1, "Daemon not running"}), true, false},
        // Nothing is published for these: the status keeps what it was.
        {"setup", BrowserState::setup(), true, true},
        {"cancelled", BrowserState::cancelled(), true, true},
    };
    for (const Case& c : cases) {
        browsers->reportOnStart({c.state});
        preset(false, c.presetTo);
        helper->checkLocalNetworkPermission();
        settle();
        EXPECT_EQ(helper->localNetworkPermissionStatus.get(), c.expected) << c.name;
    }
    const auto started = browsers->started();
    ASSERT_EQ(started.size(), 5u);
    EXPECT_EQ(started[0].descriptor.type, "_airplay._tcp");
    EXPECT_EQ(started[0].descriptor.domain, "local");
    EXPECT_TRUE(started[0].parameters.includePeerToPeer);
    EXPECT_EQ(started[0].parameters.ipVersion, sys::ServiceBrowser::IpVersion::v4);

    // The browsers still running (ready, setup) publish every later state.
    browsers->report(BrowserState::waiting({-1, "Daemon not running"}));
    settle();
    EXPECT_FALSE(helper->localNetworkPermissionStatus.get());
    browsers->report(BrowserState::ready());
    settle();
    EXPECT_TRUE(helper->localNetworkPermissionStatus.get());
}

TEST_F(PermissionHelperTest, theLocalNetworkCheckCompletesBeforeItsBrowserStarts) {
    browsers->reportOnStart({BrowserState::ready()});
    std::promise<void> returned;
    helper->checkPermission(PermissionType::localNetwork, [&returned] { returned.set_value(); });
    ASSERT_EQ(returned.get_future().wait_for(10s), std::future_status::ready);
    // The main queue has not run: no browser, no status yet.
    EXPECT_TRUE(browsers->started().empty());
    EXPECT_FALSE(helper->localNetworkPermissionStatus.get());
    settle();
    EXPECT_EQ(browsers->started().size(), 1u);
    EXPECT_TRUE(helper->localNetworkPermissionStatus.get());
}

TEST_F(PermissionHelperTest, withoutAnAvahiDaemonTheLocalNetworkIsNotAllowed) {
    // No system bus at all, so no daemon: libdbus reads the address once, before its first use.
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/tallyra-test-bus", 1);
    sys::ServiceBrowserBackend::install(std::make_shared<sys::AvahiServiceBrowserBackend>());
    preset(false, true);
    helper->checkLocalNetworkPermission();
    settle();
    EXPECT_FALSE(helper->localNetworkPermissionStatus.get());
}

TEST_F(PermissionHelperTest, becomingActiveChecksLocationThenTheLocalNetworkEachTime) {
    std::vector<std::string> published;
    helper->locationPermissionStatus.willChange.connect(
        [&](bool value) { published.push_back(value ? "location true" : "location false"); });
    helper->localNetworkPermissionStatus.willChange.connect(
        [&](bool value) { published.push_back(value ? "network true" : "network false"); });
    browsers->reportOnStart({BrowserState::ready()});
    sys::ScriptedApplication application;

    // The user is asked: the local network waits for the answer.
    application.becomeActive();
    settle();
    EXPECT_EQ(location->requestCount(), 1);
    EXPECT_TRUE(browsers->started().empty());
    location->deliver({{AuthorizationStatus::authorizedWhenInUse, AuthorizationCallbacks::both}});
    settle();
    EXPECT_EQ(browsers->started().size(), 1u);

    // Decided now: both are checked again, location first.
    application.becomeActive();
    settle();
    EXPECT_EQ(location->requestCount(), 1);
    EXPECT_EQ(browsers->started().size(), 2u);
    EXPECT_EQ(published, (std::vector<std::string>{"location true", "network true", "location true",
                                                   "network true"}));

    // A helper that is gone hears nothing more.
    helper.reset();
    application.becomeActive();
    settle();
    EXPECT_EQ(browsers->started().size(), 2u);
}

}  // namespace
}  // namespace NuvKit
