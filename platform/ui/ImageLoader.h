#pragma once

// Fetches pictures by address over the HTTP client, decodes them (PNG or JPEG) on the shared
// executor and keeps them in memory, the least recently used going first once the pictures held
// pass a limit in bytes. Several loads of one address wait for one transfer. A failure (a transfer
// that failed, a status outside 200 to 299, bytes that are no picture) is handed to the loads that
// waited and is not kept: the next load asks again.
//
// Threads: the main thread only. Completions run on the main queue, never before `load` returned.
// A transfer under way keeps what it needs alive, so a loader may go before its transfers end;
// their completions then still run.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Result.h"
#include "platform/ui/BitmapImage.h"

namespace platform::ui {

class ImageLoader {
  public:
    using Picture = std::shared_ptr<const BitmapImage>;
    // The picture, or why there is none.
    using Outcome = Result<Picture, std::string>;
    using Completion = std::function<void(const Outcome& outcome)>;

    // 64 MB of decoded pixels.
    static constexpr std::size_t kDefaultCostLimit = 64u * 1024 * 1024;

    // The process-wide loader, which remote images use unless given another.
    static ImageLoader& shared();

    explicit ImageLoader(std::size_t costLimit = kDefaultCostLimit);
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // The picture of `url` when it is held in memory; null otherwise.
    Picture cached(const std::string& url) const;
    // Hands the picture of `url` to `completion`: from memory, or once fetched and decoded.
    void load(const std::string& url, Completion completion);
    // Forgets every picture held; transfers under way go on.
    void removeAll();

    // What the pictures held take, in bytes of decoded pixels.
    std::size_t totalCost() const;

  private:
    struct Store;
    std::shared_ptr<Store> store_;
};

}  // namespace platform::ui
