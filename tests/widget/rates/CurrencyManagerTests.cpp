/*
 * Tests the shared CurrencyManager against a local HTTPS test server: fetchCurrencies posts to the
 * rates path, and the answer or failure is applied on the main queue, which settle() runs until
 * idle. On success the list is ordered by name, published through dataset and saved under
 * storageKey; on failure an "Error: " line is printed, a stored copy, if any, is restored in name
 * order, and AlertManager shows either the offline text or the load-error text. Manager and alert
 * are process-wide, so the fixture resets them, the store and the request adjuster before each
 * case. One test spawns this binary again to show the stored copy survives into a new process.
 */
#include "widget/rates/CurrencyManager.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "NuvKit/StructHelper.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestHttpsServer.h"
#include "widget/rates/AlertManager.h"

// Read by the spawn test, which copies the parent's environment into the child's.
extern char** environ;

namespace tallyra {
namespace {

using namespace std::chrono_literals;
using testsupport::TestHttpsServer;

// The client's rates path; the test server answers there, below the origin the manager is pointed
// at.
constexpr const char* ratesPath = "/api/coinapi/v4/index.php/ratesv2";

// Four records in an order other than by name; the dollar's rate is the integer 1.
const std::string goodAnswer = R"({"data":[
    {"id":"united-states-dollar","symbol":"USD","rateUsd":1},
    {"id":"euro","symbol":"EUR","rateUsd":1.08},
    {"id":"danish-krone","symbol":"DKK","rateUsd":0.145},
    {"id":"zloty","symbol":"PLN","rateUsd":0.25}]})";

// What goodAnswer becomes: names built from the ids, records ordered by name, with fields name,
// symbol and price.
const std::vector<CurrencyModel> goodListByName = {
    {"Danish Krone", "DKK", 0.145},
    {"Euro", "EUR", 1.08},
    {"United States Dollar", "USD", 1.0},
    {"Zloty", "PLN", 0.25},
};

std::vector<std::string> names(const CurrencyManager::List& list) {
    std::vector<std::string> result;
    for (const CurrencyModel& record : list) {
        result.push_back(record.name);
    }
    return result;
}

// Looks the key up in the main bundle; one test also checks the result differs from the key, so a
// translation was really found.
std::string localized(const char* key) {
    return platform::Bundle::main().localizedString(key);
}

// Each case starts from a fresh manager state, an empty store and a quiet alert.
class CurrencyManagerTest : public testing::Test {
  protected:
    // The list becomes a fresh empty one, the adjuster is cleared so the stall case's short
    // timeout cannot carry over, the alert is hidden and blank, and the stored copy is removed so
    // "nothing stored" holds unless a case saves one.
    void SetUp() override {
        manager().dataset.set(std::make_shared<const CurrencyManager::List>());
        manager().setRequestAdjusterForTesting({});
        AlertManager::shared().isShow.set(false);
        AlertManager::shared().message.set("");
        platform::UserDefaults::standard().removeObject(CurrencyManager::storageKey);
    }
    // Cases set the origin through pointAt or directly; clearing it lets the next case start from
    // the built-in origin.
    void TearDown() override { ::unsetenv("TALLYRA_SERVICE_ORIGIN"); }

    static CurrencyManager& manager() { return CurrencyManager::shared(); }

    void pointAt(const TestHttpsServer& server) {
        ::setenv("TALLYRA_SERVICE_ORIGIN", server.origin().c_str(), 1);
    }

    // Runs one refresh to its end and gives what it printed.
    std::string refresh() {
        // The capture spans the queue run as well as the call, so a line printed while the answer
        // is applied is caught too.
        testing::internal::CaptureStdout();
        manager().fetchCurrencies();
        settle();
        return testing::internal::GetCapturedStdout();
    }

    static void settle() {
        // Runs for at most 30 seconds; anything but idle fails the case. An ASSERT in a helper
        // leaves only the helper, so callers carry on after it fails.
        ASSERT_EQ(platform::MainQueue::runUntilIdle(30s), platform::MainQueue::RunOutcome::idle);
    }

    static std::vector<CurrencyModel> stored() {
        // Reads the stored copy back as the manager saved it, apart from the in-memory list.
        return NuvKit::StructHelper::loadStruct<CurrencyModel>(CurrencyManager::storageKey);
    }
};

// A good answer prints nothing, publishes and stores the name-ordered list, and leaves the alert
// untouched; the recorded request shows a body beginning with the key and the form content type.
TEST_F(CurrencyManagerTest, goodAnswerIsOrderedPublishedAndStored) {
    TestHttpsServer server;
    server.answer("POST", ratesPath, 200, goodAnswer);
    pointAt(server);

    EXPECT_EQ(refresh(), "");
    EXPECT_EQ(*manager().dataset.get(), goodListByName);
    EXPECT_EQ(stored(), goodListByName);
    EXPECT_FALSE(AlertManager::shared().isShow.get());
    EXPECT_EQ(AlertManager::shared().message.get(), "");

    const auto request = server.lastRequest();
    ASSERT_TRUE(request);
    // rfind from position 0 returning 0 is a starts-with check.
    EXPECT_EQ(request->body.rfind("apiKey=", 0), 0u);
    EXPECT_EQ(request->header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
}

// One way a refresh can fail each: an error status, a record that cannot be decoded, an empty
// body, a reset connection, no answer at all, and a server certificate the client does not trust.
enum class Failure { status500, undecodable, emptyBody, reset, stall, untrusted };

struct FailureCase {
    const char* name;
    Failure failure;
    // A fragment the printed error line must contain for that failure.
    const char* expectedInLine;
};

class RefreshFailure : public CurrencyManagerTest, public testing::WithParamInterface<FailureCase> {
  protected:
    // Trust is chosen at construction; the server is returned so it lives until the case ends and
    // stops with it.
    std::unique_ptr<TestHttpsServer> failingServer() {
        const Failure failure = GetParam().failure;
        auto server = std::make_unique<TestHttpsServer>(failure == Failure::untrusted
                                                            ? TestHttpsServer::Trust::untrusted
                                                            : TestHttpsServer::Trust::trusted);
        switch (failure) {
            case Failure::status500:
                // A good body with status 500: the status alone must fail the refresh.
                server->answer("POST", ratesPath, 500, goodAnswer);
                break;
            case Failure::undecodable:
                // The record has no symbol or rate; the expected line names "symbol".
                server->answer("POST", ratesPath, 200, R"({"data":[{"id":"euro"}]})");
                break;
            case Failure::emptyBody:
                server->answer("POST", ratesPath, 200, "");
                break;
            case Failure::reset:
                server->resetConnection("POST", ratesPath);
                break;
            case Failure::stall:
                // The server never answers, so only the client's timeout ends the request.
                server->stall("POST", ratesPath);
                // The product waits 60 seconds; the test does not.
                manager().setRequestAdjusterForTesting(
                    [](platform::HttpRequest& request) { request.timeout = 300ms; });
                break;
            case Failure::untrusted:
                // The answer would be good, but the connection fails before it is read.
                server->answer("POST", ratesPath, 200, goodAnswer);
                break;
        }
        pointAt(*server);
        return server;
    }
};

// MatchesRegex must match the whole output, so exactly one "Error: " line is printed and nothing
// else.
TEST_P(RefreshFailure, withNothingStoredLeavesAnEmptyListAndTheLoadErrorText) {
    auto server = failingServer();
    const std::string printed = refresh();

    EXPECT_TRUE(manager().dataset.get()->empty());
    EXPECT_TRUE(AlertManager::shared().isShow.get());
    EXPECT_EQ(AlertManager::shared().message.get(), localized("ERROR_LOAD_DATA"));
    EXPECT_NE(AlertManager::shared().message.get(), "ERROR_LOAD_DATA");
    EXPECT_THAT(printed, testing::MatchesRegex("Error: [^\n]+\n"));
    EXPECT_THAT(printed, testing::HasSubstr(GetParam().expectedInLine));
}

// Three records are stored out of name order and the list holds something unrelated; a failure
// replaces the list with the stored records ordered by name, shows the offline text, and leaves
// the three in the store.
TEST_P(RefreshFailure, restoresTheStoredListOrderedAndSaysOfflineMode) {
    // The store holds a list in another order than by name, as an older version could have left.
    NuvKit::StructHelper::saveStruct(
        std::vector<CurrencyModel>{goodListByName[3], goodListByName[0], goodListByName[2]},
        std::string(CurrencyManager::storageKey));
    // Differs from the stored copy, so the result proves the restore reads the store rather than
    // keeping what was held.
    manager().dataset.set(std::make_shared<const CurrencyManager::List>(
        CurrencyManager::List{{"Something Else", "SEL", 3.0}}));

    auto server = failingServer();
    const std::string printed = refresh();

    EXPECT_EQ(names(*manager().dataset.get()),
              (std::vector<std::string>{"Danish Krone", "United States Dollar", "Zloty"}));
    EXPECT_TRUE(AlertManager::shared().isShow.get());
    EXPECT_EQ(AlertManager::shared().message.get(), localized("Offline Mode Active"));
    EXPECT_THAT(printed, testing::MatchesRegex("Error: [^\n]+\n"));
    // The failure never touches the stored copy.
    EXPECT_EQ(stored().size(), 3u);
}

// Each case's name becomes its test's suffix, e.g. status500; reset and untrusted both expect
// "curl" in the transport's error text.
INSTANTIATE_TEST_SUITE_P(Table, RefreshFailure,
                         testing::Values(FailureCase{"status500", Failure::status500, "500"},
                                         FailureCase{"undecodable", Failure::undecodable, "symbol"},
                                         FailureCase{"emptyBody", Failure::emptyBody, "empty"},
                                         FailureCase{"reset", Failure::reset, "curl"},
                                         FailureCase{"stall", Failure::stall, "timed out"},
                                         FailureCase{"untrusted", Failure::untrusted, "curl"}),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                             // Parameter names must be letters, digits and underscores, as each
                             // name here is.
                             return info.param.name;
                         });

// An origin that cannot become a request fails inside fetchCurrencies itself: the alert and the
// printed line exist though the main queue is never run here.
TEST_F(CurrencyManagerTest, aRequestThatCannotBeBuiltFailsAtOnceOnTheCallingThread) {
    ::setenv("TALLYRA_SERVICE_ORIGIN", "not an address", 1);
    testing::internal::CaptureStdout();
    manager().fetchCurrencies();
    const std::string printed = testing::internal::GetCapturedStdout();

    // Before any run of the main queue.
    EXPECT_TRUE(AlertManager::shared().isShow.get());
    EXPECT_EQ(AlertManager::shared().message.get(), localized("ERROR_LOAD_DATA"));
    EXPECT_THAT(printed, testing::StartsWith("Error: "));
}

// Starting a refresh changes nothing; only the queue run in settle applies the answer, so
// willChange fires only then.
TEST_F(CurrencyManagerTest, fetchReturnsBeforeTheAnswerIsApplied) {
    TestHttpsServer server;
    server.answer("POST", ratesPath, 200, goodAnswer);
    pointAt(server);

    bool changed = false;
    // Disconnected before the end, while the captured flag still exists.
    auto connection = manager().dataset.willChange.connect([&](const auto&) { changed = true; });
    manager().fetchCurrencies();
    EXPECT_FALSE(changed);
    EXPECT_TRUE(manager().dataset.get()->empty());
    settle();
    EXPECT_TRUE(changed);
    connection.disconnect();
}

// willChange fires before the value is replaced, so get() inside the handler still sees the old
// list. A success gives one change; a failure with that success stored gives two, the restored
// list and then its ordered version.
TEST_F(CurrencyManagerTest, eachChangeIsAnnouncedBeforeTheListChanges) {
    TestHttpsServer server;
    server.answer("POST", ratesPath, 200, goodAnswer);
    pointAt(server);

    std::vector<std::size_t> sizesSeenBefore;
    std::vector<std::size_t> sizesAnnounced;
    auto connection = manager().dataset.willChange.connect([&](const auto& newValue) {
        sizesSeenBefore.push_back(manager().dataset.get()->size());
        sizesAnnounced.push_back(newValue->size());
    });
    refresh();  // success: one change
    server.answer("POST", ratesPath, 500, "");
    refresh();  // failure: the restored list, then the same list ordered in place
    connection.disconnect();

    // Traced: 0 to 4 on success, then 4 to 4 twice on failure.
    EXPECT_EQ(sizesSeenBefore, (std::vector<std::size_t>{0, 4, 4}));
    EXPECT_EQ(sizesAnnounced, (std::vector<std::size_t>{4, 4, 4}));
}

// An empty data array is a success: the list empties, no alert, and the store holds an empty array
// rather than nothing, so a later 503 finds nothing to restore and shows the load-error text
// instead of the offline one.
TEST_F(CurrencyManagerTest, emptyAnswerEmptiesTheListAndALaterFailureFindsNothingStored) {
    TestHttpsServer server;
    server.answer("POST", ratesPath, 200, goodAnswer);
    pointAt(server);
    refresh();

    server.answer("POST", ratesPath, 200, R"({"data":[]})");
    refresh();
    EXPECT_TRUE(manager().dataset.get()->empty());
    EXPECT_FALSE(AlertManager::shared().isShow.get());
    const auto array = platform::UserDefaults::standard().array(CurrencyManager::storageKey);
    ASSERT_TRUE(array);
    EXPECT_TRUE(array->empty());

    server.answer("POST", ratesPath, 503, "");
    refresh();
    EXPECT_EQ(AlertManager::shared().message.get(), localized("ERROR_LOAD_DATA"));
}

// A success after a failure replaces the list but neither hides nor rewords the alert.
TEST_F(CurrencyManagerTest, successAfterFailureLeavesTheAlertAsItWas) {
    TestHttpsServer server;
    server.answer("POST", ratesPath, 500, "");
    pointAt(server);
    refresh();
    const std::string message = AlertManager::shared().message.get();

    server.answer("POST", ratesPath, 200, goodAnswer);
    refresh();
    EXPECT_EQ(*manager().dataset.get(), goodListByName);
    EXPECT_TRUE(AlertManager::shared().isShow.get());
    EXPECT_EQ(AlertManager::shared().message.get(), message);
}

// The answers come back in the other order than the requests went out: the server holds the first
// of two requests until the answer to the second has been applied. The answer that arrives last
// stays, though its request is the older one.
TEST_F(CurrencyManagerTest, twoRefreshesBothCompleteAndTheLaterArrivalDecides) {
    // Declared before the server, whose threads use them until it stops.
    std::mutex mutex;
    std::condition_variable released;
    int arrived = 0;             // guarded by `mutex`
    bool secondApplied = false;  // guarded by `mutex`
    // What the server answers the first, second and third request to arrive.
    const std::string bodies[] = {
        R"({"data":[]})",
        R"({"data":[{"id":"euro","symbol":"EUR","rateUsd":1.1}]})",
        R"({"data":[{"id":"yen","symbol":"JPY"},{"id":"euro","symbol":"EUR"}]})",
    };
    TestHttpsServer server;
    // The handler runs on server threads. The warm-up refresh is request 1 and gets the empty
    // list; of the two later requests, the one arriving second waits until a list is applied,
    // while the third gets body 3 at once.
    server.handle("POST", ratesPath, [&](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(mutex);
        // The cap makes any extra request get the last body instead of reading past the array.
        const int number = std::min(++arrived, 3);
        if (number == 2) {
            // The bound only keeps a broken refresh from hanging the test.
            released.wait_for(lock, 30s, [&] { return secondApplied; });
        }
        response.set_content(bodies[number - 1], "application/json");
    });
    pointAt(server);
    // One refresh answered at once comes first. The test server's library is not instrumented, so
    // ThreadSanitizer cannot see the guard of its own statics: were their first use the held
    // answer's server thread and a later one the other's, it would take them for a race.
    refresh();

    std::vector<CurrencyManager::List> applied;
    // Runs on the main queue as each answer is applied; setting the flag and notifying releases
    // the held request, whose answer is then applied second.
    auto connection =
        manager().dataset.willChange.connect([&](const CurrencyManager::ListPointer& list) {
            applied.push_back(*list);
            std::lock_guard lock(mutex);
            secondApplied = true;
            released.notify_all();
        });
    // Both requests go out before any answer is applied; neither waits for the other.
    manager().fetchCurrencies();
    manager().fetchCurrencies();
    settle();
    connection.disconnect();

    // Body 3's records have no rate and come out with price 1.0, ordered Euro, Yen.
    const CurrencyManager::List secondAnswer = {{"Euro", "EUR", 1.0}, {"Yen", "JPY", 1.0}};
    const CurrencyManager::List firstAnswer = {{"Euro", "EUR", 1.1}};
    EXPECT_EQ(applied, (std::vector<CurrencyManager::List>{secondAnswer, firstAnswer}));
    EXPECT_EQ(*manager().dataset.get(), firstAnswer);
    EXPECT_EQ(stored(), firstAnswer);
    // The warm-up request and the two concurrent ones.
    EXPECT_EQ(server.requestCount(), 3u);
}

// Nothing is found in an empty list; codes match case-sensitively and an empty code matches
// nothing; of two USD records the first in the list, already in name order, is returned.
TEST_F(CurrencyManagerTest, lookupByCodeIsExactAndTakesTheFirstInNameOrder) {
    EXPECT_FALSE(manager().currency("USD"));

    manager().dataset.set(std::make_shared<const CurrencyManager::List>(CurrencyManager::List{
        {"Dollar", "USD", 1.0}, {"Euro", "EUR", 1.08}, {"United States Dollar", "USD", 2.0}}));
    EXPECT_FALSE(manager().currency("usd"));
    EXPECT_FALSE(manager().currency(""));
    ASSERT_TRUE(manager().currency("USD"));
    EXPECT_EQ(manager().currency("USD")->name, "Dollar");
    EXPECT_EQ(manager().currency("EUR")->price, 1.08);
}

// The stored copy outlives the process: a first launch stores a good list, a second launch (a child
// process sharing the configuration folder) whose first refresh fails restores it.
TEST_F(CurrencyManagerTest, theStoredCopyOutlivesTheProcess) {
    {
        // The server stops at the end of the block, before the child runs.
        TestHttpsServer server;
        server.answer("POST", ratesPath, 200, goodAnswer);
        pointAt(server);
        refresh();
        ASSERT_EQ(stored(), goodListByName);
    }

    // The running binary's own path, so the child runs these same tests.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // Named by the parent's process id, so runs in parallel do not share a file.
    const std::string output =
        (std::filesystem::temp_directory_path() / ("tallyra-child-" + std::to_string(::getpid())))
            .string();
    // The filter selects only the second-launch test, which is registered only in the child.
    std::vector<std::string> arguments = {self,
                                          "--gtest_filter=CurrencyManagerLaunch.secondLaunch"};
    // The parent's XDG_CONFIG_HOME is passed as TALLYRA_TEST_SHARED_CONFIG, and the origin is
    // loopback port 1, where nothing is expected to listen, so the child's refresh fails.
    std::vector<std::string> environment = {
        "TALLYRA_TEST_SHARED_CONFIG=" + std::string(std::getenv("XDG_CONFIG_HOME")),
        "TALLYRA_TEST_SECOND_LAUNCH=1",
        "TALLYRA_SERVICE_ORIGIN=https://127.0.0.1:1",
    };
    // Copies the rest of the environment, leaving out TALLYRA_ and XDG_CONFIG_HOME entries so only
    // the values set above carry those names.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (!text.starts_with("TALLYRA_") && !text.starts_with("XDG_CONFIG_HOME=")) {
            environment.emplace_back(text);
        }
    }
    // Builds null-terminated argv and envp arrays pointing into the strings, which must not change
    // until the spawn.
    auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (std::string& text : texts) {
            result.push_back(text.data());
        }
        result.push_back(nullptr);
        return result;
    };
    auto argv = pointers(arguments);
    auto envp = pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to the file, so its gtest summary and error line can be
    // read afterwards.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    std::stringstream printed;
    printed << std::ifstream(output).rdbuf();
    std::filesystem::remove(output);
    // The child must exit normally with status 0, report its one test passed, and print the error
    // line on a line of its own.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << printed.str();
    EXPECT_THAT(printed.str(), testing::HasSubstr("[  PASSED  ] 1 test"));
    EXPECT_THAT(printed.str(), testing::ContainsRegex("\nError: [^\n]+\n"));
}

// The second launch of the test above. It exists only in the child process that the test starts,
// so that a run of the tests neither runs nor skips it.
class SecondLaunch : public testing::Test {
  public:
    // In the child: the list starts empty, the refresh fails, and the list stored by the parent
    // comes back in name order with the offline text shown.
    void TestBody() override {
        CurrencyManager& manager = CurrencyManager::shared();
        ASSERT_TRUE(manager.dataset.get()->empty());  // nothing is read before the first refresh
        manager.fetchCurrencies();
        ASSERT_EQ(platform::MainQueue::runUntilIdle(30s), platform::MainQueue::RunOutcome::idle);
        EXPECT_EQ(*manager.dataset.get(), goodListByName);
        EXPECT_EQ(AlertManager::shared().message.get(), localized("Offline Mode Active"));
        EXPECT_TRUE(AlertManager::shared().isShow.get());
    }
};

// Registered from a static initializer, before the tests run, and only when
// TALLYRA_TEST_SECOND_LAUNCH is set, so the test exists only in the child.
[[maybe_unused]] const bool secondLaunchRegistered = [] {
    if (std::getenv("TALLYRA_TEST_SECOND_LAUNCH") == nullptr) {
        return false;
    }
    testing::RegisterTest("CurrencyManagerLaunch", "secondLaunch", nullptr, nullptr, __FILE__,
                          __LINE__, []() -> testing::Test* { return new SecondLaunch; });
    return true;
}();

}  // namespace
}  // namespace tallyra
