/*
 * Scripts ad loads for tests: `load` records each request and parks its completion at that
 * request's index, and `answer` takes the completion out and runs it on the main queue. `answer`
 * is reached through `complete`, `fail` or the automatic answer. The load and completion vectors
 * stay aligned by index under one mutex, and an answered slot is emptied, so a second answer to it
 * throws.
 */
#include "platform/system/ScriptedAdBackend.h"

#include <stdexcept>
#include <utility>

#include "platform/dispatch/MainQueue.h"
#include "platform/system/AppOpenAd.h"

namespace platform::system {

void ScriptedAdBackend::load(Format format, const std::string& adUnitID, const AdRequest&,
                             LoadCompletion completion) {
    Answer answer;
    std::size_t index = 0;
    {
        std::lock_guard lock(mutex_);
        // The index is read before the push, so the first load ever made is 0, the second 1, and
        // so on.
        index = loads_.size();
        loads_.push_back({format, adUnitID});
        pending_.push_back(std::move(completion));
        answer = answer_;
    }
    // Runs after the lock is released, because `answer` locks the same mutex.
    if (answer) {
        this->answer(index, answer(Load{format, adUnitID}));
    }
}

std::optional<AdError> ScriptedAdBackend::willPresent(const AppOpenAd& ad) {
    std::lock_guard lock(mutex_);
    presentations_.push_back(ad.content().identifier);
    return presentationError_;
}

std::vector<ScriptedAdBackend::Load> ScriptedAdBackend::loads() const {
    std::lock_guard lock(mutex_);
    return loads_;
}

void ScriptedAdBackend::complete(std::size_t index, AdContent content) {
    answer(index, std::move(content));
}

void ScriptedAdBackend::fail(std::size_t index, AdError error) {
    answer(index, std::move(error));
}

void ScriptedAdBackend::answerLoadsWith(Answer answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
}

std::vector<std::string> ScriptedAdBackend::presentations() const {
    std::lock_guard lock(mutex_);
    return presentations_;
}

void ScriptedAdBackend::failPresentationsWith(std::optional<AdError> error) {
    std::lock_guard lock(mutex_);
    presentationError_ = std::move(error);
}

void ScriptedAdBackend::answer(std::size_t index, Result<AdContent, AdError> outcome) {
    LoadCompletion completion;
    {
        std::lock_guard lock(mutex_);
        if (index >= pending_.size() || !pending_[index]) {
            throw std::logic_error("load " + std::to_string(index) + " is not pending");
        }
        // Emptying the slot marks the load answered; a later `complete` or `fail` at this index
        // throws.
        completion = std::exchange(pending_[index], nullptr);
    }
    MainQueue::async([completion = std::move(completion), outcome = std::move(outcome)]() mutable {
        completion(std::move(outcome));
    });
}

}  // namespace platform::system
