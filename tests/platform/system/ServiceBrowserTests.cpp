/*
 * Tests how ServiceBrowser reports states, against a scripted back-end and against the Avahi
 * back-end. The scripted tests feed state sequences through the back-end and check, through
 * StateRecorder, which states the handler hears, in what order and on which thread, plus how start
 * and cancel behave. The Avahi tests point libdbus at one per-process system bus socket, then run
 * with no bus, with a PrivateBus but no daemon, and, where root and the tools allow, with an
 * avahi-daemon in a private network namespace that is started, stopped and restarted. Tests drain
 * the serial queue so pending handler calls finish before checks.
 */
#include "platform/system/ServiceBrowser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch/ConcurrentExecutor.h"
#include "platform/system/AvahiServiceBrowserBackend.h"
#include "platform/system/ScriptedServiceBrowserBackend.h"
#include "tests/platform/dispatch/MainQueueFixture.h"
#include "tests/platform/system/PrivateBus.h"
#include "tests/support/ChildProcess.h"

namespace platform::system {

// Indexes the names by the numeric value of the kind, so the table must list them in the
// enumerators' order; the error is printed only when it has a code or a description.
void PrintTo(const ServiceBrowser::State& state, std::ostream* out) {
    static constexpr const char* names[] = {"setup", "ready", "failed", "waiting", "cancelled"};
    *out << names[static_cast<int>(state.kind)];
    if (state.error.code != 0 || !state.error.description.empty()) {
        *out << "(" << state.error.code << " \"" << state.error.description << "\")";
    }
}

namespace {

using State = ServiceBrowser::State;
using namespace std::chrono_literals;

const ServiceBrowser::Descriptor airplay{"_airplay._tcp", "local"};
const ServiceBrowser::Parameters peerToPeerIPv4{true, ServiceBrowser::IpVersion::v4};
// The error both Avahi cases below expect, without a system bus and without the daemon.
const ServiceBrowser::Error noDaemon{-26, "Daemon not running"};

// Writes down each state the handler hears and the thread it heard it on.
class StateRecorder {
  public:
    ServiceBrowser::StateUpdateHandler handler() {
        // Runs on whatever thread the browser calls it from, so it records under the mutex and
        // wakes waitFor; it captures `this`, so the recorder must outlive every browser holding
        // it.
        return [this](const State& state) {
            std::lock_guard lock(mutex_);
            states_.push_back(state);
            threads_.push_back(std::this_thread::get_id());
            changed_.notify_all();
        };
    }

    // The states heard, once there are `count` of them (a minute as a safety net).
    std::vector<State> waitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        // Returns what was heard once the count is reached or 60 s pass, so a short list fails the
        // comparison instead of hanging; more states than `count` are all returned, so equality
        // checks also catch extra ones.
        changed_.wait_for(lock, 60s, [&] { return states_.size() >= count; });
        return states_;
    }

    std::vector<std::thread::id> threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<State> states_;
    std::vector<std::thread::id> threads_;
};

class ServiceBrowserTest : public MainQueueFixture {
  protected:
    // Waits until every block queued on `queue` so far has run.
    void drain() {
        std::promise<void> done;
        // The queue is serial, so this block runs only after every block queued before it, handler
        // calls included; the 60 s bound fails the test instead of hanging.
        queue.async([&] { done.set_value(); });
        ASSERT_EQ(done.get_future().wait_for(60s), std::future_status::ready);
    }

    // One thread, so that the queue's thread is known.
    ConcurrentExecutor executor{1};
    // Declared after the executor because members are built in declaration order and the queue
    // runs on it; with one worker, every block of the queue runs on that single thread.
    SerialQueue queue{"com.network-monitor.checkLocalNetworkPermission-queue", executor};
    // Shared with each browser so the test can script reports and inspect starts even after the
    // browser handle is gone.
    std::shared_ptr<ScriptedServiceBrowserBackend> backend =
        std::make_shared<ScriptedServiceBrowserBackend>();
    StateRecorder recorder;
};

struct SequenceCase {
    std::string name;
    // onStart: reported as the browse starts; later: reported from the test thread after start;
    // heard: what the handler must hear, in order.
    std::vector<State> onStart;
    std::vector<State> later;
    std::vector<State> heard;
};

void PrintTo(const SequenceCase& scenario, std::ostream* out) {
    *out << scenario.name;
}

class BrowserSequenceTest : public ServiceBrowserTest,
                            public testing::WithParamInterface<SequenceCase> {};

TEST_P(BrowserSequenceTest, handlerHearsEachNewStateInOrderOnTheQueue) {
    const SequenceCase& scenario = GetParam();
    backend->reportOnStart(scenario.onStart);
    ServiceBrowser browser(airplay, peerToPeerIPv4, backend);
    browser.setStateUpdateHandler(recorder.handler());
    browser.start(queue);
    for (const State& state : scenario.later) {
        backend->report(state);
    }

    // Checked once as soon as enough states arrived, and again after drain so a state queued later
    // would show up as extra.
    EXPECT_EQ(recorder.waitFor(scenario.heard.size()), scenario.heard);
    drain();
    EXPECT_EQ(recorder.waitFor(scenario.heard.size()), scenario.heard);
    // The executor's only thread is the queue's, so this yields the thread every handler call must
    // have used.
    const std::thread::id queueThread =
        executor.submit([] { return std::this_thread::get_id(); }).get();
    for (const std::thread::id thread : recorder.threads()) {
        EXPECT_EQ(thread, queueThread);
    }
    EXPECT_EQ(browser.state(), scenario.heard.back());
    ASSERT_EQ(backend->started().size(), 1u);
    EXPECT_EQ(backend->started()[0].descriptor.type, "_airplay._tcp");
    EXPECT_EQ(backend->started()[0].descriptor.domain, "local");
    EXPECT_TRUE(backend->started()[0].parameters.includePeerToPeer);
    EXPECT_EQ(backend->started()[0].parameters.ipVersion, ServiceBrowser::IpVersion::v4);
    browser.cancel();
}

const ServiceBrowser::Error policyDenied{-65570, "PolicyDenied"};

// Traced: in sameStateIsToldOnce, ready, ready at start plus waiting, waiting, ready later give
// ready, waiting, ready, since a repeat of the current state is dropped; nothingAfterFailed shows
// a failure is final.
INSTANTIATE_TEST_SUITE_P(
    Sequences, BrowserSequenceTest,
    testing::Values(SequenceCase{"readyAtOnce", {State::ready()}, {}, {State::ready()}},
                    SequenceCase{"waitsThenReady",
                                 {State::waiting(policyDenied)},
                                 {State::ready()},
                                 {State::waiting(policyDenied), State::ready()}},
                    SequenceCase{
                        "sameStateIsToldOnce",
                        {State::ready(), State::ready()},
                        {State::waiting(noDaemon), State::waiting(noDaemon), State::ready()},
                        {State::ready(), State::waiting(noDaemon), State::ready()}},
                    SequenceCase{"nothingAfterFailed",
                                 {State::failed(noDaemon)},
                                 {State::ready()},
                                 {State::failed(noDaemon)}}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

// The browser handle dies at the end of this block, yet the browse keeps running and reporting
// until it fails, then stops.
TEST_F(ServiceBrowserTest, browsesOnAfterTheLastHandleIsGoneUntilItFails) {
    {
        ServiceBrowser browser(airplay, peerToPeerIPv4, backend);
        browser.setStateUpdateHandler(recorder.handler());
        browser.start(queue);
    }
    EXPECT_EQ(backend->runningCount(), 1u);

    backend->report(State::ready());
    EXPECT_EQ(recorder.waitFor(1), std::vector{State::ready()});
    backend->report(State::failed(noDaemon));
    EXPECT_EQ(recorder.waitFor(2), (std::vector{State::ready(), State::failed(noDaemon)}));
    // The browse stops on its queue right after telling the failure.
    drain();
    EXPECT_EQ(backend->runningCount(), 0u);
}

struct CancelCase {
    std::string name;
    bool fromHandler;
};

void PrintTo(const CancelCase& scenario, std::ostream* out) {
    *out << scenario.name;
}

class BrowserCancelTest : public ServiceBrowserTest,
                          public testing::WithParamInterface<CancelCase> {};

TEST_P(BrowserCancelTest, cancelIsToldLastAndStopsTheBrowse) {
    backend->reportOnStart({State::ready()});
    ServiceBrowser browser(airplay, peerToPeerIPv4, backend);
    auto record = recorder.handler();
    const bool fromHandler = GetParam().fromHandler;
    // The handler captures a copy of `browser`, a second handle to the same browse, so cancel
    // inside it acts on the browse under test; that copy is why the handler is cleared at the end.
    browser.setStateUpdateHandler([record, browser, fromHandler](const State& state) mutable {
        record(state);
        if (fromHandler && state.kind == State::Kind::ready) {
            browser.cancel();
        }
    });
    browser.start(queue);
    // From the test thread cancel is called twice; the two-state list below shows the second adds
    // nothing.
    if (!fromHandler) {
        EXPECT_EQ(recorder.waitFor(1), std::vector{State::ready()});
        browser.cancel();
        browser.cancel();
    }

    EXPECT_EQ(recorder.waitFor(2), (std::vector{State::ready(), State::cancelled()}));
    drain();
    EXPECT_EQ(backend->runningCount(), 0u);
    // After cancel, neither a later back-end report nor another start changes what was heard, the
    // state, or the single start.
    backend->report(State::waiting(noDaemon));
    browser.start(queue);
    drain();
    EXPECT_EQ(recorder.waitFor(2), (std::vector{State::ready(), State::cancelled()}));
    EXPECT_EQ(browser.state(), State::cancelled());
    EXPECT_EQ(backend->started().size(), 1u);
    // The handler holds a handle of its own browse: let it go.
    browser.setStateUpdateHandler(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Callers, BrowserCancelTest,
                         testing::Values(CancelCase{"fromAnotherThread", false},
                                         CancelCase{"fromTheHandler", true}),
                         [](const testing::TestParamInfo<CancelCase>& info) {
                             return info.param.name;
                         });

TEST_F(ServiceBrowserTest, startsOnceAndNeverAfterCancel) {
    ServiceBrowser cancelled(airplay, peerToPeerIPv4, backend);
    cancelled.setStateUpdateHandler(recorder.handler());
    // Cancelled before it ever started: start then does nothing and the back-end is never asked to
    // browse.
    cancelled.cancel();
    cancelled.start(queue);
    EXPECT_EQ(cancelled.state(), State::cancelled());
    EXPECT_TRUE(backend->started().empty());

    backend->reportOnStart({State::ready()});
    ServiceBrowser twice(airplay, peerToPeerIPv4, backend);
    twice.setStateUpdateHandler(recorder.handler());
    twice.start(queue);
    // A second start on a running browse is ignored, as the single entry in started() shows after
    // drain.
    twice.start(queue);
    drain();
    EXPECT_EQ(backend->started().size(), 1u);
    EXPECT_EQ(recorder.waitFor(1), std::vector{State::ready()});
    twice.cancel();
    EXPECT_EQ(recorder.waitFor(2), (std::vector{State::ready(), State::cancelled()}));
}

// Avahi over a system bus of the test's own. libdbus reads DBUS_SYSTEM_BUS_ADDRESS once, at the
// first connection of the process, so every Avahi test of this program uses a bus at this one
// path, which each test starts and stops itself. It is set before main, while no other thread
// runs.
const std::filesystem::path& systemBusSocket() {
    // Initialised once, at its first call; systemBusChosen below makes that call during static
    // initialisation, before main and before any libdbus connection. The pid in the folder name
    // keeps concurrent test programs apart.
    static const std::filesystem::path socket = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("tallyra-system-bus-" + std::to_string(::getpid())) /
                                           "system_bus_socket";
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + path.string()).c_str(), 1);
        return path;
    }();
    return socket;
}
// Exists only to force the call above at static initialisation.
const bool systemBusChosen = !systemBusSocket().empty();

class AvahiBrowserTest : public ServiceBrowserTest {
  protected:
    void SetUp() override {
        ServiceBrowserTest::SetUp();
        ASSERT_TRUE(systemBusChosen);
        // Each test makes the socket folder afresh and TearDown removes it, since PrivateBus
        // removes only the socket and its own folder.
        std::filesystem::create_directories(systemBusSocket().parent_path());
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(systemBusSocket().parent_path(), ignored);
        ServiceBrowserTest::TearDown();
    }

    std::shared_ptr<AvahiServiceBrowserBackend> avahi =
        std::make_shared<AvahiServiceBrowserBackend>();
};

// The folder exists but nothing listens on the socket path, so the browse fails instead of
// waiting.
TEST_F(AvahiBrowserTest, withoutASystemBusTheBrowseFails) {
    ServiceBrowser browser(airplay, peerToPeerIPv4, avahi);
    browser.setStateUpdateHandler(recorder.handler());
    browser.start(queue);

    EXPECT_EQ(recorder.waitFor(1), std::vector{State::failed(noDaemon)});
    drain();
    EXPECT_EQ(browser.state(), State::failed(noDaemon));
}

// A bus without the Avahi daemon on it: the browse waits and stays waiting until cancelled.
TEST_F(AvahiBrowserTest, withoutTheDaemonTheBrowseWaitsUntilCancelled) {
    PrivateBus bus(PrivateBus::Kind::system, systemBusSocket());
    ServiceBrowser browser(airplay, peerToPeerIPv4, avahi);
    browser.setStateUpdateHandler(recorder.handler());
    browser.start(queue);

    EXPECT_EQ(recorder.waitFor(1), std::vector{State::waiting(noDaemon)});
    browser.cancel();
    EXPECT_EQ(recorder.waitFor(2), (std::vector{State::waiting(noDaemon), State::cancelled()}));
    drain();
}

// A network and mount namespace of the test's own, held by a sleeping process: programs entered
// into it reach only its own loopback interface, so multicast DNS never leaves it, and a tmpfs
// over its /run keeps their run-time files off the machine's.
class PrivateNetwork {
  public:
    // Empty when it was made; else why it cannot be on this machine.
    std::string make() {
        // unshare --net needs root; the returned reason becomes the skip message.
        if (::geteuid() != 0) {
            return "a network namespace needs root (unshare --net), and this test runs as uid " +
                   std::to_string(::geteuid());
        }
        for (const char* name : {"unshare", "nsenter", "mount", "ip", "sleep", "avahi-daemon"}) {
            if (!testsupport::findProgram(name)) {
                return std::string("no ") + name + " on this machine";
            }
        }
        // The holder runs sleep infinity in new network and mount namespaces with private
        // propagation, so later mounts stay inside.
        holder_ = std::make_unique<testsupport::ChildProcess>(
            program("unshare"),
            std::vector<std::string>{"--net", "--mount", "--propagation", "private", "--",
                                     program("sleep"), "infinity"});
        const std::string ownNetwork = link("/proc/self/ns/net");
        const std::string proc = "/proc/" + std::to_string(holder_->pid());
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        // Polls until the holder's network namespace differs from this process's and unshare has
        // exec'd sleep; only then does nsenter --target reach the new namespaces. Reaping or 60 s
        // ends the wait with a reason.
        while (link(proc + "/ns/net") == ownNetwork || !link(proc + "/exe").ends_with("sleep")) {
            if (holder_->reaped() || std::chrono::steady_clock::now() >= deadline) {
                return "unshare --net --mount did not make the namespaces: " +
                       holder_->standardError();
            }
            std::this_thread::sleep_for(10ms);
        }
        // A tmpfs over /run keeps the daemon's run-time files inside, and lo comes up so multicast
        // DNS has an interface.
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{program("mount"), "-t", "tmpfs", "tmpfs", "/run"},
              std::vector<std::string>{program("ip"), "link", "set", "lo", "up"}}) {
            std::unique_ptr<testsupport::ChildProcess> step = enter(command, {});
            if (step->waitForExit(60s) != 0) {
                return "in the namespace, " + command[0] + " failed: " + step->standardError();
            }
        }
        return {};
    }

    // Runs `command` inside the namespaces.
    std::unique_ptr<testsupport::ChildProcess> enter(const std::vector<std::string>& command,
                                                     const std::vector<std::string>& environment) {
        // nsenter joins the holder's network and mount namespaces, then runs `command` there.
        std::vector<std::string> arguments{"--target", std::to_string(holder_->pid()), "--net",
                                           "--mount", "--"};
        arguments.insert(arguments.end(), command.begin(), command.end());
        return std::make_unique<testsupport::ChildProcess>(program("nsenter"), arguments,
                                                           environment);
    }

    // Where PATH finds `name`, which `make` made sure of.
    static std::string program(const std::string& name) {
        // value() throws when PATH lacks `name`, which make rules out for every name it checks.
        return testsupport::findProgram(name).value().string();
    }

  private:
    static std::string link(const std::string& path) {
        std::error_code error;
        // On error the path comes back empty, so a vanished process compares as an empty string.
        return std::filesystem::read_symlink(path, error).string();
    }

    std::unique_ptr<testsupport::ChildProcess> holder_;
};

TEST_F(AvahiBrowserTest, aDaemonInANetworkNamespaceOfItsOwnMakesTheBrowseReady) {
    PrivateNetwork network;
    // Any reason from make skips the test instead of failing it.
    if (const std::string impossible = network.make(); !impossible.empty()) {
        GTEST_SKIP() << "no Avahi daemon can run here without reaching the machine's network: "
                     << impossible;
    }
    PrivateBus bus(PrivateBus::Kind::system, systemBusSocket());
    const std::filesystem::path config = systemBusSocket().parent_path() / "avahi-daemon.conf";
    // IPv4 only, D-Bus on, no wide-area lookups and no published host records, so the daemon stays
    // local and quiet.
    std::ofstream(config) << "[server]\nuse-ipv4=yes\nuse-ipv6=no\nenable-dbus=yes\n"
                             "[wide-area]\nenable-wide-area=no\n"
                             "[publish]\npublish-hinfo=no\npublish-workstation=no\n";
    // The daemon runs as root without chroot or resource limits, and finds the test's bus through
    // the address passed in its environment.
    auto startDaemon = [&] {
        return network.enter({PrivateNetwork::program("avahi-daemon"), "-f", config.string(),
                              "--no-drop-root", "--no-chroot", "--no-rlimits"},
                             {"DBUS_SYSTEM_BUS_ADDRESS=" + bus.address()});
    };

    ServiceBrowser browser(airplay, peerToPeerIPv4, avahi);
    browser.setStateUpdateHandler(recorder.handler());
    browser.start(queue);
    // The browse starts before the daemon, so it first waits for it.
    EXPECT_EQ(recorder.waitFor(1), std::vector{State::waiting(noDaemon)});

    std::unique_ptr<testsupport::ChildProcess> daemon = startDaemon();
    EXPECT_EQ(recorder.waitFor(2), (std::vector{State::waiting(noDaemon), State::ready()}))
        << daemon->standardError();

    // The daemon leaves, and the browse waits for it again.
    daemon->signal(SIGTERM);
    EXPECT_EQ(daemon->waitForExit(60s), 0);
    EXPECT_EQ(recorder.waitFor(3),
              (std::vector{State::waiting(noDaemon), State::ready(), State::waiting(noDaemon)}));

    daemon = startDaemon();
    EXPECT_EQ(recorder.waitFor(4), (std::vector{State::waiting(noDaemon), State::ready(),
                                                State::waiting(noDaemon), State::ready()}));

    browser.cancel();
    // Only the last state is checked, since cancellation is always told last.
    EXPECT_EQ(recorder.waitFor(5).back(), State::cancelled());
    drain();
    daemon->signal(SIGTERM);
    EXPECT_EQ(daemon->waitForExit(60s), 0);
}

}  // namespace
}  // namespace platform::system
