/*
 * Tests `LocationManager` against a `ScriptedLocationBackend` and a `RecordingDelegate`, using the
 * main-queue fixture. Each test scripts the backend's answers with `answerRequestsWith` or pushes
 * changes with `deliver`, runs the main queue until idle, and compares what each delegate heard
 * with sequences of `read` and `told` entries. Other tests pin the raw status values and check
 * ownership: the delegate is held weakly, associated objects live until they are replaced or the
 * manager dies, and a delegate kept only by association still hears its answer.
 */
#include "platform/system/LocationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/system/ScriptedLocationBackend.h"
#include "tests/platform/dispatch/MainQueueFixture.h"
#include "tests/platform/system/RecordingDelegate.h"

namespace platform::system {
namespace {

using Status = AuthorizationStatus;
using namespace std::chrono_literals;

class LocationManagerTest : public MainQueueFixture {
  protected:
    // Each test gets a fresh backend starting at notDetermined.
    std::shared_ptr<ScriptedLocationBackend> backend =
        std::make_shared<ScriptedLocationBackend>(Status::notDetermined);
};

// Pins the raw values 0 to 4 and shows that an unnamed value such as 7 passes through unchanged.
TEST_F(LocationManagerTest, statusKeepsThePhonesRawValuesAndAnyOther) {
    EXPECT_EQ(rawValue(Status::notDetermined), 0);
    EXPECT_EQ(rawValue(Status::restricted), 1);
    EXPECT_EQ(rawValue(Status::denied), 2);
    EXPECT_EQ(rawValue(Status::authorizedAlways), 3);
    EXPECT_EQ(rawValue(Status::authorizedWhenInUse), 4);

    auto manager = LocationManager::make(backend);
    backend->setAuthorizationStatus(static_cast<Status>(7));
    EXPECT_EQ(rawValue(manager->authorizationStatus()), 7);
}

// `answer` is what the backend gives the request, `heard` is what the delegate must record, and
// `name` names the test instance.
struct RequestCase {
    std::string name;
    std::vector<AuthorizationChange> answer;
    std::vector<Heard> heard;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const RequestCase& scenario, std::ostream* out) {
    *out << scenario.name;
}

class LocationRequestTest : public LocationManagerTest,
                            public testing::WithParamInterface<RequestCase> {};

TEST_P(LocationRequestTest, delegateHearsEachChangeOfTheAnswerInTurnOnTheMainQueue) {
    const RequestCase& scenario = GetParam();
    auto manager = LocationManager::make(backend);
    auto delegate = std::make_shared<RecordingDelegate>();
    manager->setDelegate(delegate);
    backend->answerRequestsWith(scenario.answer);

    manager->requestWhenInUseAuthorization();
    // Nothing reaches the delegate before the main queue runs.
    EXPECT_TRUE(delegate->heard.empty());
    EXPECT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);

    EXPECT_EQ(backend->requestCount(), 1);
    EXPECT_EQ(delegate->heard, scenario.heard);
    EXPECT_TRUE(delegate->allOnMainThread);
}

// A plain entry yields both `read` and `told`, `withoutStatus` yields only `read`, and
// `withStatus` yields only `told`. Thus {denied, withoutStatus} then {authorizedAlways,
// withStatus} gives read(denied), told(authorizedAlways), and an empty answer yields nothing.
INSTANTIATE_TEST_SUITE_P(
    Answers, LocationRequestTest,
    testing::Values(
        RequestCase{"userAllows",
                    {{Status::authorizedWhenInUse}},
                    {read(Status::authorizedWhenInUse), told(Status::authorizedWhenInUse)}},
        RequestCase{"firstCallbackStillNotDetermined",
                    {{Status::notDetermined}, {Status::authorizedWhenInUse}},
                    {read(Status::notDetermined), told(Status::notDetermined),
                     read(Status::authorizedWhenInUse), told(Status::authorizedWhenInUse)}},
        RequestCase{"twoCallbacksInARowOfEachKind",
                    {{Status::denied, AuthorizationCallbacks::withoutStatus},
                     {Status::authorizedAlways, AuthorizationCallbacks::withStatus}},
                    {read(Status::denied), told(Status::authorizedAlways)}},
        RequestCase{"noneLeavesItPending", {}, {}}),
    [](const testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

// With no answer scripted, the request stays pending and the status is unchanged until `deliver`
// supplies one.
TEST_F(LocationManagerTest, pendingRequestIsAnsweredWhenTheTestDelivers) {
    auto manager = LocationManager::make(backend);
    auto delegate = std::make_shared<RecordingDelegate>();
    manager->setDelegate(delegate);

    manager->requestWhenInUseAuthorization();
    EXPECT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);
    EXPECT_TRUE(delegate->heard.empty());
    EXPECT_EQ(manager->authorizationStatus(), Status::notDetermined);

    backend->deliver({{Status::denied}});
    EXPECT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);
    EXPECT_EQ(delegate->heard, (std::vector{read(Status::denied), told(Status::denied)}));
    EXPECT_EQ(manager->authorizationStatus(), Status::denied);
}

// `gone` is released after the change is posted but before the queue runs, so liveness is checked
// when the queue runs. `withStatus` makes the live delegates hear only `told`.
TEST_F(LocationManagerTest, everyLiveManagerHearsAChangeAndAGoneOneIsSkipped) {
    auto first = LocationManager::make(backend);
    auto second = LocationManager::make(backend);
    auto gone = LocationManager::make(backend);
    auto firstDelegate = std::make_shared<RecordingDelegate>();
    auto secondDelegate = std::make_shared<RecordingDelegate>();
    auto goneDelegate = std::make_shared<RecordingDelegate>();
    first->setDelegate(firstDelegate);
    second->setDelegate(secondDelegate);
    gone->setDelegate(goneDelegate);

    backend->deliver({{Status::authorizedWhenInUse, AuthorizationCallbacks::withStatus}});
    gone.reset();
    EXPECT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);

    EXPECT_EQ(firstDelegate->heard, std::vector{told(Status::authorizedWhenInUse)});
    EXPECT_EQ(secondDelegate->heard, std::vector{told(Status::authorizedWhenInUse)});
    EXPECT_TRUE(goneDelegate->heard.empty());
}

// Once the only strong reference is dropped, the manager reports no delegate, and a change still
// leaves the queue idle.
TEST_F(LocationManagerTest, delegateIsHeldWeakly) {
    auto manager = LocationManager::make(backend);
    auto delegate = std::make_shared<RecordingDelegate>();
    std::weak_ptr<RecordingDelegate> watched = delegate;
    manager->setDelegate(delegate);
    EXPECT_EQ(manager->delegate(), delegate);

    delegate.reset();
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(manager->delegate(), nullptr);
    // A change with nobody to tell goes nowhere.
    backend->deliver({{Status::denied}});
    EXPECT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);
}

// Calls back into its manager as it dies, as a delegate may.
struct CallsBackWhenReleased {
    // Weak, so the association held by the manager does not keep the manager alive.
    std::weak_ptr<LocationManager> manager;
    ~CallsBackWhenReleased() {
        if (auto alive = manager.lock()) {
            alive->setAssociatedObject("elsewhere", nullptr);
        }
    }
};

// Replacing under a key releases the old value, other keys stay, nullptr removes an entry, and
// destroying the manager releases the rest.
TEST_F(LocationManagerTest, associatedObjectLivesUntilReplacedUnderItsKeyOrTheManagerDies) {
    auto manager = LocationManager::make(backend);
    auto first = std::make_shared<CallsBackWhenReleased>(CallsBackWhenReleased{manager});
    auto second = std::make_shared<int>(2);
    auto other = std::make_shared<int>(3);
    std::weak_ptr<CallsBackWhenReleased> firstWatched = first;
    std::weak_ptr<int> secondWatched = second;
    std::weak_ptr<int> otherWatched = other;

    manager->setAssociatedObject("delegateReference", std::move(first));
    manager->setAssociatedObject("other", std::move(other));
    EXPECT_FALSE(firstWatched.expired());

    // Released outside the manager's lock: its destructor calls the manager without deadlock.
    manager->setAssociatedObject("delegateReference", std::move(second));
    EXPECT_TRUE(firstWatched.expired());
    EXPECT_FALSE(secondWatched.expired());
    EXPECT_FALSE(otherWatched.expired());

    manager->setAssociatedObject("other", nullptr);
    EXPECT_TRUE(otherWatched.expired());

    manager.reset();
    EXPECT_TRUE(secondWatched.expired());
}

TEST_F(LocationManagerTest, delegateKeptOnlyByAssociationHearsTheAnswerAndItsReplacementDoesNot) {
    auto manager = LocationManager::make(backend);
    auto asked = std::make_shared<RecordingDelegate>();
    std::weak_ptr<RecordingDelegate> askedWatched = asked;
    manager->setDelegate(asked);
    manager->requestWhenInUseAuthorization();
    manager->setAssociatedObject("delegateReference", std::move(asked));

    // Scripted after the first request, so it applies only to later requests; the pending first
    // request is answered by `deliver` with notDetermined.
    backend->answerRequestsWith({{Status::authorizedWhenInUse}});
    backend->deliver({{Status::notDetermined}});
    EXPECT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);
    ASSERT_FALSE(askedWatched.expired());
    EXPECT_EQ(askedWatched.lock()->heard,
              (std::vector{read(Status::notDetermined), told(Status::notDetermined)}));

    // A second check: a new delegate under the same key lets the first one go.
    auto again = std::make_shared<RecordingDelegate>();
    std::weak_ptr<RecordingDelegate> againWatched = again;
    manager->setDelegate(again);
    manager->requestWhenInUseAuthorization();
    manager->setAssociatedObject("delegateReference", std::move(again));
    // The old delegate is released the moment the key is overwritten, before the queue runs, and
    // the second request gets the scripted authorizedWhenInUse.
    EXPECT_TRUE(askedWatched.expired());
    EXPECT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);
    ASSERT_FALSE(againWatched.expired());
    EXPECT_EQ(againWatched.lock()->heard,
              (std::vector{read(Status::authorizedWhenInUse), told(Status::authorizedWhenInUse)}));
}

}  // namespace
}  // namespace platform::system
