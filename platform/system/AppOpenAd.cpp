#include "platform/system/AppOpenAd.h"

#include <utility>

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/MainThread.h"
#include "platform/ui/Component.h"
#include "platform/ui/Views.h"

namespace platform::system {

namespace {

namespace ui = platform::ui;

const ui::Color kBackdrop(ColorValue{0.06, 0.09, 0.16, 1});
const ui::Color kBadge(ColorValue{0.98, 0.8, 0.08, 1});
const ui::Color kSubtle(ColorValue{0.8, 0.84, 0.9, 1});

// What a presented ad shows: a marked ad with its picture, headline and text, and a close button
// that ends the presentation.
class AdCover : public ui::Component {
  public:
    explicit AdCover(AdContent content) : content_(std::move(content)) {}

    ui::View body(ui::BodyContext& context) const override {
        const ui::DismissAction dismiss = context.environment().dismiss;
        const ui::View badge = ui::text("Ad")
                                   .font(ui::Font::caption())
                                   .fontWeight(ui::FontWeight::bold)
                                   .foregroundColor(ui::Color::black())
                                   .padding(ui::Edge::horizontal, 8)
                                   .padding(ui::Edge::vertical, 3)
                                   .background(kBadge)
                                   .clipShape(ui::Shape::roundedRectangle(4));
        const ui::View close = ui::button(
            [dismiss] { dismiss(); },
            ui::hstack(ui::Alignment::center, 6, {ui::text("Close"), ui::systemImage("xmark")})
                .font(ui::Font::headline())
                .foregroundColor(ui::Color::white())
                .padding(10));
        std::vector<ui::View> column{ui::hstack({badge, ui::spacer(), close}), ui::spacer()};
        if (content_.image) {
            column.push_back(ui::image(content_.image, content_.identifier)
                                 .resizable()
                                 .scaledToFit()
                                 .clipShape(ui::Shape::roundedRectangle(16)));
        }
        column.push_back(ui::text(content_.headline)
                             .font(ui::Font::title2())
                             .fontWeight(ui::FontWeight::bold)
                             .foregroundColor(ui::Color::white())
                             .multilineTextAlignment(ui::TextAlignment::center));
        column.push_back(ui::text(content_.body)
                             .font(ui::Font::body())
                             .foregroundColor(kSubtle)
                             .multilineTextAlignment(ui::TextAlignment::center));
        column.push_back(ui::spacer());
        return ui::zstack({ui::color(kBackdrop).ignoresSafeArea(),
                           ui::vstack(ui::Alignment::center, 16, std::move(column)).padding()});
    }

  private:
    AdContent content_;
};

}  // namespace

void AppOpenAd::load(std::string adUnitID, const AdRequest& request, LoadCompletion completion) {
    requireMainThread("AppOpenAd::load");
    std::shared_ptr<AdBackend> backend = AdBackend::installed();
    // The back-end keeps the completion while the load runs: it is named weakly here.
    backend->load(AdBackend::Format::appOpen, adUnitID, request,
                  [weak = std::weak_ptr<AdBackend>(backend), adUnitID,
                   completion = std::move(completion)](Result<AdContent, AdError> loaded) mutable {
                      if (!loaded) {
                          completion(std::move(loaded).error());
                          return;
                      }
                      completion(std::shared_ptr<AppOpenAd>(new AppOpenAd(
                          std::move(weak), std::move(adUnitID), std::move(loaded).value())));
                  });
}

AppOpenAd::AppOpenAd(std::weak_ptr<AdBackend> backend, std::string adUnitID, AdContent content)
    : backend_(std::move(backend)), adUnitID_(std::move(adUnitID)), content_(std::move(content)) {}

void AppOpenAd::setFullScreenContentDelegate(std::weak_ptr<FullScreenContentDelegate> delegate) {
    delegate_ = std::move(delegate);
}

std::shared_ptr<FullScreenContentDelegate> AppOpenAd::fullScreenContentDelegate() const {
    return delegate_.lock();
}

void AppOpenAd::present(const std::shared_ptr<ViewController>& rootViewController) {
    requireMainThread("AppOpenAd::present");
    if (const std::shared_ptr<AdBackend> backend = backend_.lock()) {
        if (std::optional<AdError> refused = backend->willPresent(*this)) {
            failPresentation(std::move(*refused));
            return;
        }
    }
    if (used_) {
        failPresentation({AdError::Code::adAlreadyUsed,
                          "The ad has been shown already; load another to show again."});
        return;
    }
    if (!rootViewController) {
        failPresentation({AdError::Code::presentationFailed,
                          "There is no view controller to present the ad from."});
        return;
    }
    // Held by the presentation until it ends.
    const bool shown = rootViewController->presentFullScreen(
        AdCover(content_), "ad", [self = shared_from_this()] { self->dismissed(); });
    if (!shown) {
        failPresentation(
            {AdError::Code::presentationFailed, "The view controller cannot present the ad."});
        return;
    }
    used_ = true;
}

void AppOpenAd::failPresentation(AdError error) {
    MainQueue::async([self = shared_from_this(), error = std::move(error)] {
        if (std::shared_ptr<FullScreenContentDelegate> delegate = self->delegate_.lock()) {
            delegate->adDidFailToPresentFullScreenContent(*self, error);
        }
    });
}

void AppOpenAd::dismissed() {
    if (std::shared_ptr<FullScreenContentDelegate> delegate = delegate_.lock()) {
        delegate->adDidDismissFullScreenContent(*this);
    }
}

}  // namespace platform::system
