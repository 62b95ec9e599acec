/*
 * Keeps decoded pictures in a `Store` held through a shared pointer, which the transfer and
 * decoding callbacks capture so that they can finish after the loader is gone. `load` answers from
 * `held` when it can. Otherwise it queues the completion under its address in `waiting`, and only
 * the first queued completion starts a request. The response body is decoded on the concurrent
 * executor, and `finish` then keeps the picture and runs every queued completion. Recency is a
 * list of addresses, and each held entry keeps its iterator into that list.
 */
#include "platform/ui/ImageLoader.h"

#include <list>
#include <map>
#include <utility>
#include <vector>

#include "platform/dispatch/ConcurrentExecutor.h"
#include "platform/dispatch/Immortal.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/MainThread.h"
#include "platform/http/HttpClient.h"

namespace platform::ui {

struct ImageLoader::Store {
    struct Held {
        Picture picture;
        std::size_t cost = 0;
        std::list<std::string>::iterator use;
    };

    explicit Store(std::size_t limit) : costLimit(limit) {}

    void keep(const std::string& url, const Picture& picture) {
        // Four bytes per decoded pixel: a 100 × 50 picture costs 20,000.
        const std::size_t cost = static_cast<std::size_t>(picture->pixelWidth()) *
                                 static_cast<std::size_t>(picture->pixelHeight()) * 4;
        // Dropping an earlier entry for the address first keeps it from being counted twice.
        forget(url);
        // A picture larger than the whole store is handed on, not kept.
        if (cost > costLimit) {
            return;
        }
        // Evicts the least recently used picture, the back of `uses`, until the new one fits.
        while (totalCost + cost > costLimit && !uses.empty()) {
            forget(uses.back());
        }
        uses.push_front(url);
        held[url] = Held{picture, cost, uses.begin()};
        totalCost += cost;
    }

    void forget(const std::string& url) {
        const auto found = held.find(url);
        if (found == held.end()) {
            return;
        }
        totalCost -= found->second.cost;
        uses.erase(found->second.use);
        held.erase(found);
    }

    void finish(const std::string& url, const Outcome& outcome) {
        if (outcome) {
            keep(url, outcome.value());
        }
        const auto found = waiting.find(url);
        if (found == waiting.end()) {
            return;
        }
        // Moved out and erased before any of them runs, so a completion that loads the same
        // address again starts a fresh wait rather than altering this list.
        const std::vector<Completion> completions = std::move(found->second);
        waiting.erase(found);
        for (const Completion& completion : completions) {
            if (completion) {
                completion(outcome);
            }
        }
    }

    std::size_t costLimit;
    std::size_t totalCost = 0;
    std::map<std::string, Held> held;
    // Most recently used first.
    std::list<std::string> uses;
    std::map<std::string, std::vector<Completion>> waiting;
};

ImageLoader& ImageLoader::shared() {
    static Immortal<ImageLoader> loader;
    return loader.get();
}

ImageLoader::ImageLoader(std::size_t costLimit) : store_(std::make_shared<Store>(costLimit)) {}

ImageLoader::~ImageLoader() = default;

ImageLoader::Picture ImageLoader::cached(const std::string& url) const {
    requireMainThread("ImageLoader::cached");
    const auto found = store_->held.find(url);
    if (found == store_->held.end()) {
        return nullptr;
    }
    // Seen again: the last to go.
    store_->uses.splice(store_->uses.begin(), store_->uses, found->second.use);
    return found->second.picture;
}

void ImageLoader::load(const std::string& url, Completion completion) {
    requireMainThread("ImageLoader::load");
    if (Picture picture = cached(url)) {
        // A hit is posted too, so the completion runs after `load` returns.
        MainQueue::async([completion = std::move(completion), picture] {
            if (completion) {
                completion(Outcome(picture));
            }
        });
        return;
    }
    auto& waiting = store_->waiting[url];
    waiting.push_back(std::move(completion));
    // A later completion for the address joins the transfer already under way.
    if (waiting.size() > 1) {
        return;
    }
    HttpRequest request;
    request.url = url;
    HttpClient::shared().send(
        std::move(request), StatusValidation::successRange,
        [store = store_, url](Result<HttpResponse, HttpError> answer) {
            if (!answer) {
                store->finish(url, Outcome(answer.error().description()));
                return;
            }
            // Only the body is moved into the decoding task.
            ConcurrentExecutor::shared().async(
                [body = std::move(answer).value().body] {
                    auto decoded = BitmapImage::decode(body);
                    return decoded ? Outcome(std::move(decoded).value())
                                   : Outcome(std::move(decoded).error());
                },
                [store, url](Outcome outcome) { store->finish(url, outcome); });
        });
}

void ImageLoader::removeAll() {
    requireMainThread("ImageLoader::removeAll");
    // `waiting` is left alone, so loads under way still complete and keep what they fetch.
    store_->held.clear();
    store_->uses.clear();
    store_->totalCost = 0;
}

std::size_t ImageLoader::totalCost() const {
    return store_->totalCost;
}

}  // namespace platform::ui
