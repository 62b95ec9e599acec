#include "platform/ui/RemoteImage.h"

#include <boost/url/parse.hpp>
#include <memory>
#include <utility>

#include "platform/dispatch/MainThread.h"
#include "platform/ui/Views.h"

namespace platform::ui {

namespace {

// What a remote image has asked for and what arrived, kept with the view.
struct Progress {
    std::string requested;
    std::string arrivedFrom;
    ImageLoader::Picture picture;
};

// Only an absolute address names something to fetch.
bool fetchable(const std::string& url) {
    const auto parsed = boost::urls::parse_uri(url);
    return parsed && parsed->has_authority();
}

}  // namespace

RemoteImage::RemoteImage(std::optional<std::string> url, ImageLoader& loader)
    : url_(std::move(url)), loader_(&loader), placeholder_(color(Color::tertiaryFill())) {}

RemoteImage RemoteImage::resizable() const {
    RemoteImage copy = *this;
    copy.resizable_ = true;
    return copy;
}

RemoteImage RemoteImage::placeholder(View view) const {
    RemoteImage copy = *this;
    copy.placeholder_ = std::move(view);
    return copy;
}

View RemoteImage::body(BodyContext& context) const {
    requireMainThread("RemoteImage.body");
    if (!url_ || !fetchable(*url_)) {
        return placeholder_;
    }
    const std::string& url = *url_;
    const State<std::shared_ptr<Progress>> progress = context.stateWith<std::shared_ptr<Progress>>(
        "remote image", [] { return std::make_shared<Progress>(); });
    Progress& now = *progress.get();
    ImageLoader::Picture picture = now.arrivedFrom == url ? now.picture : loader_->cached(url);
    if (!picture && now.requested != url) {
        now.requested = url;
        loader_->load(url, [progress, url](const ImageLoader::Outcome& outcome) {
            Progress& later = *progress.get();
            if (!outcome || later.requested != url) {
                return;
            }
            later.arrivedFrom = url;
            later.picture = outcome.value();
            // Evaluates the view again, if it is still there.
            progress.set(progress.get());
        });
    }
    if (!picture) {
        return placeholder_;
    }
    const View shown = image(picture, url);
    return resizable_ ? shown.resizable() : shown;
}

}  // namespace platform::ui
