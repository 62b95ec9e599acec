#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/system/Application.h"

namespace platform::system {

// The application object for tests: opens nothing, records every `open` and `canOpenURL` call in
// order, and answers each from its script by exact address. An address without a scripted answer
// cannot be opened (false).
//
// Threads: every member is safe on any thread; completions run on the main queue, as the desktop's
// do.
class ScriptedApplication : public Application {
  public:
    struct Call {
        enum class Kind { canOpenURL, open };
        Kind kind;
        std::string url;

        friend bool operator==(const Call&, const Call&) = default;
    };

    void answerCanOpen(std::string url, bool answer);
    void answerOpen(std::string url, bool opened);

    std::vector<Call> calls() const;

    void open(const std::string& url, OpenCompletion completion) override;
    bool canOpenURL(const std::string& url) override;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, bool, std::less<>> canOpenAnswers_;
    std::map<std::string, bool, std::less<>> openAnswers_;
    std::vector<Call> calls_;
};

}  // namespace platform::system
