/*
 * Tests the location back end that asks the desktop portal over a session bus, driven through a
 * LocationManager with a recording delegate. The status read up front depends on whether the bus
 * and the portal's location interface exist, and on the app's entry in the permission store. A
 * request with no decided status opens a portal session, waits for the user's answer, closes the
 * session and announces the result once. Each test runs against a private bus and a scripted fake
 * portal, and waits on the main queue.
 */
#include "platform/system/PortalLocationBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/LocationManager.h"
#include "tests/platform/dispatch/MainQueueFixture.h"
#include "tests/platform/system/FakeDesktopPortal.h"
#include "tests/platform/system/PrivateBus.h"
#include "tests/platform/system/RecordingDelegate.h"

namespace platform::system {
namespace {

using Status = AuthorizationStatus;
using Portal = FakeDesktopPortal::Portal;
using namespace std::chrono_literals;

// The application id the back end is made with; store entries are looked up under it, and an entry
// under another id counts as none.
constexpr const char* appId = "com.tallyra.Gallery";

// A whole round as the delegate hears it: a read of the status, then being told it.
std::vector<Heard> round(Status status) {
    return {read(status), told(status)};
}

class PortalLocationTest : public MainQueueFixture {
  protected:
    // How a test waits for the answer: until the main queue is idle (the request counts as work in
    // flight), or until one round has been heard, when the delegate ends the main queue's run.
    enum class Waiting { untilIdle, untilOneRound };

    // A manager over the portal on `address`, with a recording delegate.
    void makeManager(std::string address, Waiting waiting = Waiting::untilIdle) {
        // The recording delegate is given 2, the size of one round, when the run should end once a
        // round is heard, and 0 when the test waits for idle instead.
        delegate = std::make_shared<RecordingDelegate>(waiting == Waiting::untilOneRound ? 2 : 0);
        backend = std::make_shared<PortalLocationBackend>(
            PortalLocationBackend::Options{std::move(address), appId});
        manager = LocationManager::make(backend);
        manager->setDelegate(delegate);
    }

    // Runs the main queue until the delegate has heard one round (a minute as a safety net).
    void runUntilAnswered() { MainQueue::runFor(60s); }

    std::shared_ptr<RecordingDelegate> delegate;
    std::shared_ptr<PortalLocationBackend> backend;
    std::shared_ptr<LocationManager> manager;
};

TEST_F(PortalLocationTest, withoutABusLocationIsRestrictedAndARequestSaysSoOnce) {
    // An address where no bus listens, so connecting fails.
    makeManager("unix:path=/nonexistent/tallyra/bus");
    EXPECT_EQ(manager->authorizationStatus(), Status::restricted);

    manager->requestWhenInUseAuthorization();
    // The request counts as work in flight until it has queued its answer.
    EXPECT_EQ(MainQueue::runUntilIdle(60s), MainQueue::RunOutcome::idle);
    // Exactly one round: the request announces the restricted status once.
    EXPECT_EQ(delegate->heard, round(Status::restricted));
    EXPECT_TRUE(delegate->allOnMainThread);
}

TEST_F(PortalLocationTest, aBusWithoutThePortalIsRestricted) {
    PrivateBus bus(PrivateBus::Kind::session);
    makeManager(bus.address());
    // A bus with no portal on it also gives restricted up front.
    EXPECT_EQ(manager->authorizationStatus(), Status::restricted);

    manager->requestWhenInUseAuthorization();
    EXPECT_EQ(MainQueue::runUntilIdle(60s), MainQueue::RunOutcome::idle);
    EXPECT_EQ(delegate->heard, round(Status::restricted));
}

// What the fake portal does, and the status that follows.
struct PortalCase {
    std::string name;
    FakeDesktopPortal::Script script;
    Status status;
};

// PrintTo and nameOf make gtest print and name each instantiated case by its name field.
void PrintTo(const PortalCase& scenario, std::ostream* out) {
    *out << scenario.name;
}

std::string nameOf(const testing::TestParamInfo<PortalCase>& info) {
    return info.param.name;
}

class PortalStatusTest : public PortalLocationTest,
                         public testing::WithParamInterface<PortalCase> {};

TEST_P(PortalStatusTest, statusFollowsThePortalAndItsStoredPermission) {
    PrivateBus bus(PrivateBus::Kind::session);
    FakeDesktopPortal portal(bus.address(), GetParam().script);
    makeManager(bus.address());
    EXPECT_EQ(manager->authorizationStatus(), GetParam().status);
}

using Stored = std::map<std::string, std::vector<std::string>>;

// Scripts of the fake portal: each changes one thing of the default (a portal with location, a
// store with no entry, requests that wait).
FakeDesktopPortal::Script withoutLocation() {
    FakeDesktopPortal::Script script;
    script.portal = Portal::withoutLocation;
    return script;
}
FakeDesktopPortal::Script withoutStore() {
    FakeDesktopPortal::Script script;
    script.runsStore = false;
    return script;
}
FakeDesktopPortal::Script storing(Stored stored) {
    FakeDesktopPortal::Script script;
    script.stored = std::move(stored);
    return script;
}
FakeDesktopPortal::Script answering(guint32 response, Stored storedOnStart = {}) {
    FakeDesktopPortal::Script script;
    script.response = response;
    script.storedOnStart = std::move(storedOnStart);
    return script;
}
FakeDesktopPortal::Script refusingToStart() {
    FakeDesktopPortal::Script script;
    script.refuseStart = true;
    return script;
}

// The first word of the stored entry decides: NONE denies, and EXACT or CITY authorizes; no entry,
// an empty one, or no store running leaves the status undetermined, and a portal without location
// is restricted.
INSTANTIATE_TEST_SUITE_P(
    Stores, PortalStatusTest,
    testing::Values(PortalCase{"portalWithoutLocation", withoutLocation(), Status::restricted},
                    PortalCase{"noStore", withoutStore(), Status::notDetermined},
                    PortalCase{"noEntry", storing({}), Status::notDetermined},
                    PortalCase{"entryForAnotherApp", storing({{"org.other.App", {"EXACT", "1"}}}),
                               Status::notDetermined},
                    PortalCase{"emptyPermission", storing({{appId, {}}}), Status::notDetermined},
                    PortalCase{"refused", storing({{appId, {"NONE", "0"}}}), Status::denied},
                    PortalCase{"exact", storing({{appId, {"EXACT", "1700000000"}}}),
                               Status::authorizedWhenInUse},
                    PortalCase{"city", storing({{appId, {"CITY", "1700000000"}}}),
                               Status::authorizedWhenInUse}),
    nameOf);

// A stored refusal is announced without opening a portal session: no session token reaches the
// portal.
TEST_F(PortalLocationTest, aDecidedStatusIsAnsweredWithoutAskingThePortal) {
    PrivateBus bus(PrivateBus::Kind::session);
    FakeDesktopPortal portal(bus.address(), storing({{appId, {"NONE", "0"}}}));
    makeManager(bus.address());

    manager->requestWhenInUseAuthorization();
    EXPECT_EQ(MainQueue::runUntilIdle(60s), MainQueue::RunOutcome::idle);
    EXPECT_EQ(delegate->heard, round(Status::denied));
    EXPECT_TRUE(portal.seen().sessionTokens.empty());
}

class PortalAnswerTest : public PortalLocationTest,
                         public testing::WithParamInterface<PortalCase> {};

TEST_P(PortalAnswerTest, aRequestStartsASessionAndAnnouncesThePortalsAnswerOnce) {
    PrivateBus bus(PrivateBus::Kind::session);
    FakeDesktopPortal portal(bus.address(), GetParam().script);
    makeManager(bus.address(), Waiting::untilOneRound);
    // None of these scripts stores an entry beforehand, so each case starts undetermined and must
    // ask.
    ASSERT_EQ(manager->authorizationStatus(), Status::notDetermined);

    manager->requestWhenInUseAuthorization();
    runUntilAnswered();

    EXPECT_EQ(delegate->heard, round(GetParam().status));
    EXPECT_TRUE(delegate->allOnMainThread);
    const FakeDesktopPortal::Seen seen = portal.seen();
    ASSERT_EQ(seen.sessionTokens.size(), 1u);
    ASSERT_EQ(seen.handleTokens.size(), 1u);
    EXPECT_FALSE(seen.sessionTokens[0].empty());
    EXPECT_FALSE(seen.handleTokens[0].empty());
    // Only the permission was wanted: the session is closed once answered.
    EXPECT_EQ(seen.closedSessions, 1);
    // The answer holds for later reads.
    EXPECT_EQ(manager->authorizationStatus(), GetParam().status);
}

// Response 0 grants and 1 refuses; with response 2 the status comes from what the store holds by
// then, granted if the portal stored an entry on start and restricted otherwise; a portal that
// refuses to start gives restricted.
INSTANTIATE_TEST_SUITE_P(
    Answers, PortalAnswerTest,
    testing::Values(PortalCase{"granted", answering(0), Status::authorizedWhenInUse},
                    PortalCase{"refused", answering(1), Status::denied},
                    PortalCase{"grantedButNoPosition", answering(2, {{appId, {"EXACT", "1"}}}),
                               Status::authorizedWhenInUse},
                    PortalCase{"endedOtherwise", answering(2), Status::restricted},
                    PortalCase{"disabledByTheAdministrator", refusingToStart(),
                               Status::restricted}),
    nameOf);

TEST_F(PortalLocationTest, aRequestWaitsForTheUserAndALaterOneJoinsIt) {
    PrivateBus bus(PrivateBus::Kind::session);
    FakeDesktopPortal portal(bus.address(), {});
    makeManager(bus.address(), Waiting::untilOneRound);

    // The portal holds the request until respond is called.
    manager->requestWhenInUseAuthorization();
    ASSERT_TRUE(portal.waitForStart());
    // Waiting for the user is not work in flight, and nothing is announced meanwhile.
    EXPECT_EQ(MainQueue::runUntilIdle(60s), MainQueue::RunOutcome::idle);
    EXPECT_TRUE(delegate->heard.empty());
    EXPECT_EQ(manager->authorizationStatus(), Status::notDetermined);

    // A second request made while the first waits joins it: the portal sees one handle token, and
    // the delegate hears one round.
    manager->requestWhenInUseAuthorization();
    portal.respond(0);
    runUntilAnswered();

    EXPECT_EQ(delegate->heard, round(Status::authorizedWhenInUse));
    EXPECT_EQ(portal.seen().handleTokens.size(), 1u);
}

TEST_F(PortalLocationTest, aPortalThatLeavesWhileTheUserIsAskedCountsAsRestricted) {
    PrivateBus bus(PrivateBus::Kind::session);
    FakeDesktopPortal portal(bus.address(), {});
    makeManager(bus.address(), Waiting::untilOneRound);

    manager->requestWhenInUseAuthorization();
    ASSERT_TRUE(portal.waitForStart());
    // The portal leaves the bus before it answers, which ends the request as restricted.
    portal.stop();
    runUntilAnswered();

    EXPECT_EQ(delegate->heard, round(Status::restricted));
}

TEST_F(PortalLocationTest, droppingTheBackEndEndsAWaitingRequestWithoutAnAnswer) {
    PrivateBus bus(PrivateBus::Kind::session);
    FakeDesktopPortal portal(bus.address(), {});
    // Waits for idle, so the delegate does not end the run; nothing is heard because the request
    // is cancelled.
    makeManager(bus.address());

    manager->requestWhenInUseAuthorization();
    ASSERT_TRUE(portal.waitForStart());
    // The manager goes first, leaving the fixture's backend pointer as the only holder.
    manager.reset();
    // The last holder: its destruction cancels the request and waits for its thread.
    backend.reset();
    EXPECT_EQ(MainQueue::runUntilIdle(60s), MainQueue::RunOutcome::idle);
    EXPECT_TRUE(delegate->heard.empty());
}

}  // namespace
}  // namespace platform::system
