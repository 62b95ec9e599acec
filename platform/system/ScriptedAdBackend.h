#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/AdBackend.h"

namespace platform::system {

// An ad back-end whose loads and presentations a test scripts. Every load is recorded and stays
// pending until the test answers it (`complete`, `fail`), unless an automatic answer is set
// (`answerLoadsWith`), which answers each load as it is made. Every presentation is recorded by the
// ad's identifier, and fails with the scripted error when one is set.
//
// Threads: every member is safe on any thread; answers reach their completions on the main queue,
// in the order the test gave them.
class ScriptedAdBackend final : public AdBackend {
  public:
    struct Load {
        Format format = Format::appOpen;
        std::string adUnitID;
    };
    using Answer = std::function<Result<AdContent, AdError>(const Load& load)>;

    void load(Format format, const std::string& adUnitID, const AdRequest& request,
              LoadCompletion completion) override;
    std::optional<AdError> willPresent(const AppOpenAd& ad) override;

    // Every load asked for, in order.
    std::vector<Load> loads() const;
    // Answers the pending load that was made `index`-th (0 for the first load ever made) with an ad
    // or an error. An index that is not pending is a programmer error.
    void complete(std::size_t index, AdContent content);
    void fail(std::size_t index, AdError error);
    // Answers every later load at once with what `answer` makes of it; empty: loads stay pending.
    void answerLoadsWith(Answer answer);

    // The identifiers of the ads asked to present, in order.
    std::vector<std::string> presentations() const;
    // What every later presentation fails with; none: presentations go ahead.
    void failPresentationsWith(std::optional<AdError> error);

  private:
    void answer(std::size_t index, Result<AdContent, AdError> outcome);

    mutable std::mutex mutex_;
    std::vector<Load> loads_;
    // By the load's index; empty once answered.
    std::vector<LoadCompletion> pending_;
    Answer answer_;
    std::vector<std::string> presentations_;
    std::optional<AdError> presentationError_;
};

}  // namespace platform::system
