#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Pasteboard.h"

namespace platform::system {

// The clipboard for tests: records every text copied, in order, and finishes each copy with the
// next scripted failure, or succeeds when none is left.
//
// Threads: every member is safe on any thread; completions run on the main queue, as the
// desktop's do.
class ScriptedPasteboard : public Pasteboard {
  public:
    void scriptFailure(PasteboardError error);

    std::vector<std::string> copied() const;

    void setString(std::string text, Completion completion) override;

  private:
    mutable std::mutex mutex_;
    std::deque<PasteboardError> failures_;
    std::vector<std::string> copied_;
};

}  // namespace platform::system
