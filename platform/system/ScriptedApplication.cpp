/*
 * Answers a test's `open` and `canOpenURL` calls from two maps keyed by exact address, recording
 * each call under one mutex before looking up its answer; `open` hands its answer to the
 * completion on the main queue.
 */
#include "platform/system/ScriptedApplication.h"

#include "platform/dispatch/MainQueue.h"

namespace platform::system {
namespace {

bool answerFor(const std::map<std::string, bool, std::less<>>& answers, const std::string& url) {
    const auto found = answers.find(url);
    // A missing address and one scripted as false both give false.
    return found != answers.end() && found->second;
}

}  // namespace

void ScriptedApplication::answerCanOpen(std::string url, bool answer) {
    std::lock_guard lock(mutex_);
    canOpenAnswers_[std::move(url)] = answer;
}

void ScriptedApplication::answerOpen(std::string url, bool opened) {
    std::lock_guard lock(mutex_);
    openAnswers_[std::move(url)] = opened;
}

std::vector<ScriptedApplication::Call> ScriptedApplication::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void ScriptedApplication::open(const std::string& url, OpenCompletion completion) {
    bool opened = false;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back({Call::Kind::open, url});
        opened = answerFor(openAnswers_, url);
    }
    // An empty completion is still recorded as a call, but nothing is queued.
    if (completion) {
        MainQueue::async([completion = std::move(completion), opened] { completion(opened); });
    }
}

bool ScriptedApplication::canOpenURL(const std::string& url) {
    std::lock_guard lock(mutex_);
    calls_.push_back({Call::Kind::canOpenURL, url});
    return answerFor(canOpenAnswers_, url);
}

}  // namespace platform::system
