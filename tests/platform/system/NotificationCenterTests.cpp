/*
 * Tests the notification center: observers are registered under a name, optionally for one sender,
 * and a post calls the matching ones synchronously on the posting thread, in the order they were
 * added. Removal uses the token that addObserver returns and waits for any delivery running on
 * another thread.
 */
#include "platform/system/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace platform::system {
namespace {

TEST(NotificationCenter, deliversToTheObserversOfTheNameInTheOrderTheyWereAdded) {
    NotificationCenter center;
    std::vector<std::string> heard;
    center.addObserver("refresh", [&](const Notification&) { heard.push_back("first"); });
    center.addObserver("other", [&](const Notification&) { heard.push_back("other"); });
    center.addObserver("refresh", [&](const Notification& notification) {
        heard.push_back("second:" + notification.name);
    });

    center.post("refresh");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second:refresh"}));
    heard.clear();
    // Names match exactly, case included: neither an unknown name nor "Refresh" reaches the
    // "refresh" observers.
    center.post("nobody listens");
    center.post("Refresh");
    EXPECT_TRUE(heard.empty());
}

TEST(NotificationCenter, anObserverForOneObjectHearsOnlyThatSender) {
    NotificationCenter center;
    // Both senders hold 0 yet are different objects: an observer for one sender matches by
    // address, not by value, and a post with no object reaches only observers for any sender.
    const int sender = 0;
    const int otherSender = 0;
    std::vector<const void*> forSender;
    std::vector<const void*> forAnyone;
    center.addObserver(
        "active", [&](const Notification& n) { forSender.push_back(n.object); }, &sender);
    center.addObserver("active", [&](const Notification& n) { forAnyone.push_back(n.object); });

    center.post("active", &sender);
    center.post("active", &otherSender);
    center.post("active");

    EXPECT_EQ(forSender, (std::vector<const void*>{&sender}));
    EXPECT_EQ(forAnyone, (std::vector<const void*>{&sender, &otherSender, nullptr}));
}

TEST(NotificationCenter, aRemovedObserverHearsNothingAndUnknownTokensAreIgnored) {
    NotificationCenter center;
    int heard = 0;
    const auto token = center.addObserver("tick", [&](const Notification&) { ++heard; });
    // Tokens are above zero, so 0 can serve as an unset token, as in the next test; removing a
    // token twice, or one never handed out, does nothing.
    EXPECT_NE(token, 0u);
    center.post("tick");
    center.removeObserver(token);
    center.removeObserver(token);
    center.removeObserver(token + 1000);
    center.post("tick");
    EXPECT_EQ(heard, 1);
}

TEST(NotificationCenter, callbacksMayPostAddAndRemoveWhileTheyAreCalled) {
    NotificationCenter center;
    std::vector<std::string> heard;
    NotificationCenter::ObserverToken once = 0;
    // once is captured by reference, so the callback sees the token assigned after addObserver
    // returns. The first "start" gives "once" and, through the nested post, "added"; the second
    // "start" finds no observer; the last "next" reaches the one observer added, giving the second
    // "added".
    once = center.addObserver("start", [&](const Notification&) {
        heard.push_back("once");
        center.removeObserver(once);
        center.addObserver("next", [&](const Notification&) { heard.push_back("added"); });
        center.post("next");
    });

    center.post("start");
    center.post("start");
    center.post("next");
    EXPECT_EQ(heard, (std::vector<std::string>{"once", "added", "added"}));
}

TEST(NotificationCenter, deliveryRunsOnThePostingThread) {
    NotificationCenter center;
    std::thread::id deliveredOn;
    center.addObserver("work",
                       [&](const Notification&) { deliveredOn = std::this_thread::get_id(); });
    std::thread::id postedOn;
    std::thread poster([&] {
        postedOn = std::this_thread::get_id();
        center.post("work");
    });
    poster.join();
    EXPECT_EQ(deliveredOn, postedOn);
}

// Once removal returns, the callback is not running anywhere: whatever it captured may go.
TEST(NotificationCenter, removalWaitsForADeliveryInProgressOnAnotherThread) {
    NotificationCenter center;
    std::promise<void> entered;
    std::promise<void> release;
    std::atomic<bool> finished{false};
    // The callback signals that it is running and then blocks until released; the remover starts
    // while it is blocked, and removeObserver returns only after the callback has finished, so
    // finished must already be true.
    const auto token = center.addObserver("slow", [&](const Notification&) {
        entered.set_value();
        release.get_future().wait();
        finished = true;
    });

    std::thread poster([&] { center.post("slow"); });
    entered.get_future().wait();

    std::promise<void> removing;
    bool finishedWhenRemoved = false;
    std::thread remover([&] {
        removing.set_value();
        center.removeObserver(token);
        finishedWhenRemoved = finished;
    });
    removing.get_future().wait();
    release.set_value();
    remover.join();
    poster.join();
    EXPECT_TRUE(finishedWhenRemoved);
}

}  // namespace
}  // namespace platform::system
