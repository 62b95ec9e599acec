/*
 * Keeps registered observers in a list, in the order they were added, and hands each post to those
 * whose name matches, and whose object matches when they gave one. Posting copies the matching
 * shared owners under the centre's lock and delivers outside it. So an observer removed meanwhile
 * stays alive for that post and skips it. Each observer records which threads are inside its
 * callback, which lets removal wait for calls on other threads but not for one on its own thread.
 */
#include "platform/system/NotificationCenter.h"

#include <algorithm>
#include <condition_variable>
#include <thread>

#include "platform/dispatch/Immortal.h"

namespace platform::system {

struct NotificationCenter::Observer {
    Observer(ObserverToken token, std::string name, const void* object, Callback callback)
        : token(token), name(std::move(name)), object(object), callback(std::move(callback)) {}

    // A null object on the observer matches every poster; a set one matches only the identical
    // pointer.
    bool wants(std::string_view postedName, const void* postedObject) const {
        return name == postedName && (object == nullptr || object == postedObject);
    }

    void deliver(const Notification& notification) {
        {
            std::lock_guard lock(mutex);
            if (removed) {
                return;
            }
            // Kept by thread id, so that a callback which removes itself is not waited for by its
            // own retire.
            running.push_back(std::this_thread::get_id());
        }
        // Leaves the list of running calls even when the callback throws.
        struct Leave {
            Observer& observer;
            ~Leave() {
                {
                    std::lock_guard lock(observer.mutex);
                    // Erases one entry for this thread; a callback reentered through a nested post
                    // on the same thread has one entry per level.
                    observer.running.erase(std::find(observer.running.begin(),
                                                     observer.running.end(),
                                                     std::this_thread::get_id()));
                }
                observer.finished.notify_all();
            }
        } leave{*this};
        callback(notification);
    }

    // Stops deliveries and waits for those running on other threads.
    void retire() {
        std::unique_lock lock(mutex);
        removed = true;
        // Waits while any call runs on another thread; entries of this thread belong to the
        // callback that is removing itself.
        finished.wait(lock, [this] {
            return std::all_of(running.begin(), running.end(), [](std::thread::id thread) {
                return thread == std::this_thread::get_id();
            });
        });
    }

    const ObserverToken token;
    const std::string name;
    const void* const object;
    const Callback callback;

    std::mutex mutex;
    std::condition_variable finished;
    bool removed = false;
    // One entry per call in progress, by the thread that makes it.
    std::vector<std::thread::id> running;
};

NotificationCenter& NotificationCenter::defaultCenter() {
    static Immortal<NotificationCenter> center;
    return center.get();
}

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

NotificationCenter::ObserverToken NotificationCenter::addObserver(std::string name,
                                                                  Callback callback,
                                                                  const void* object) {
    std::lock_guard lock(mutex_);
    // Pre-incremented from zero, so the first token is 1.
    const ObserverToken token = ++lastToken_;
    observers_.push_back(
        std::make_shared<Observer>(token, std::move(name), object, std::move(callback)));
    return token;
}

void NotificationCenter::removeObserver(ObserverToken token) {
    std::shared_ptr<Observer> removed;
    {
        std::lock_guard lock(mutex_);
        const auto found =
            std::find_if(observers_.begin(), observers_.end(),
                         [token](const auto& observer) { return observer->token == token; });
        if (found == observers_.end()) {
            return;
        }
        removed = *found;
        observers_.erase(found);
    }
    // Retired outside the centre's lock, so that callbacks still running may use the centre while
    // this waits for them.
    removed->retire();
}

void NotificationCenter::post(std::string_view name, const void* object) {
    std::vector<std::shared_ptr<Observer>> receivers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& observer : observers_) {
            if (observer->wants(name, object)) {
                receivers.push_back(observer);
            }
        }
    }
    const Notification notification{std::string(name), object};
    for (const auto& receiver : receivers) {
        receiver->deliver(notification);
    }
}

}  // namespace platform::system
