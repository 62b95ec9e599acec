/*
 * Builds the onboarding pager from the page models. The constructor stores the pages and the
 * finish callback. `body` keeps the pages and the current page index in view state, makes one
 * `OnboardingPageView` and one capsule per page, and adds the advance button. The pager and the
 * button both read and move the same `currentPage` state, so a swipe and a press change the index
 * the capsules and the label are drawn from. `OnboardingPageView::body` chooses what a page shows:
 * the host's view, else a bundle image, else the symbol artwork.
 */
#include "NuvKit/NuvOnboardingView.h"

#include <utility>

#include "NuvKit/Color.h"
#include "NuvKit/ContinuousCorners.h"
#include "platform/dispatch/MainThread.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/BitmapImage.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Views.h"

namespace NuvKit {

namespace ui = platform::ui;

namespace {

// Used both for the fixed button labels and for each page's title and description.
std::string localized(const std::string& key) {
    return platform::Bundle::main().localizedString(key);
}

// The symbol in a disc, with a faint ring and eight dots around it that take no room.
ui::View symbolArtwork(const std::string& symbol) {
    // Each dot is moved 120 points up and then rotated by k × 45 degrees, so the eight dots land
    // at 0, 45, …, 315 degrees on a ring of radius 120 around the centre.
    std::vector<ui::View> dots;
    for (int k = 0; k < 8; ++k) {
        dots.push_back(ui::circle()
                           .fill(Color::tint().opacity(0.3))
                           .frame(15, 15)
                           .offset(0, -120)
                           .rotationEffect(k * 45.0));
    }
    // Only the 220-point disc and its symbol set the frame; the 240-point ring and the dots are
    // overlays, so they reach past it without taking layout room.
    return ui::zstack(
               {ui::circle().fill(Color::slave()).frame(220, 220),
                ui::systemImage(symbol).resizable().scaledToFit().frame(100, 100).foregroundColor(
                    Color::tint())})
        .frame(220, 220)
        .overlay(ui::circle().stroke(Color::tint().opacity(0.3), 1).frame(240, 240))
        .overlay(ui::zstack(std::move(dots)));
}

}  // namespace

NuvOnboardingView::NuvOnboardingView(std::vector<NuvOnboardingPageModel> pages,
                                     std::optional<std::function<void()>> isFinished)
    : pages_(std::move(pages)), isFinished_(std::move(isFinished)) {
    platform::requireMainThread("NuvOnboardingView.init");
}

ui::View NuvOnboardingView::body(ui::BodyContext& context) const {
    platform::requireMainThread("NuvOnboardingView.body");
    // The page views are built from this keyed state, which the lambda fills from `pages_`, not
    // from `pages_` itself.
    const ui::State<std::vector<NuvOnboardingPageModel>> pages =
        context.stateWith<std::vector<NuvOnboardingPageModel>>("pages", [this] { return pages_; });
    const ui::State<int> currentPage = context.state("currentPage", 0);
    // With no pages, `count - 1` is -1: the label reads "Get Started" and a press goes straight to
    // the callback.
    const int count = static_cast<int>(pages.get().size());
    const int current = currentPage.get();

    std::vector<ui::View> pageViews;
    for (const NuvOnboardingPageModel& page : pages.get()) {
        pageViews.push_back(OnboardingPageView(page));
    }
    // The current page's capsule is 20 wide and the others 10; with 3 pages and `current` 1 the
    // widths are 10, 20, 10, springing when `current` changes.
    std::vector<ui::View> capsules = ui::forEachIndex(count, [current](int i) {
        return ui::capsule(ui::Shape::CornerStyle::continuous)
            .fill(i == current ? Color::tint() : Color::slave())
            .frame(i == current ? 20 : 10, 10)
            .animation(ui::Animation::spring(0.5, 1.0, 0), current);
    });

    // Copied so the button's closure holds the callback itself and not `this`.
    const auto isFinished = isFinished_;
    // "Next" on every page but the last: with 3 pages, indices 0 and 1 show "Next" and index 2
    // shows "Get Started".
    const ui::View label =
        ui::hstack({ui::text(localized(current < count - 1 ? "Next" : "Get Started"))
                        .font(ui::Font::headline())
                        .foregroundColor(Color::textInverse()),
                    ui::systemImage("arrow.right")
                        .font(ui::Font::headline())
                        .foregroundColor(Color::textInverse())})
            .frame(ui::Frame{.maxWidth = ui::infinity})
            .padding()
            .background(Color::tint())
            .clipShape(continuousCorners(12));
    const ui::View nextButton = ui::button(
        [currentPage, count, isFinished] {
            platform::requireMainThread("NuvOnboardingView's button");
            // Reads the state at press time rather than the captured `current`, so the index never
            // passes `count - 1` and never wraps.
            if (currentPage.get() < count - 1) {
                ui::withAnimation(ui::Animation::defaultAnimation(),
                                  [&] { currentPage.set(currentPage.get() + 1); });
            } else if (isFinished && *isFinished) {
                (*isFinished)();
            }
        },
        label);

    // The colour layer fills the whole screen past the safe area; the pager is bound to
    // `currentPage`, so a swipe updates the same index the capsules and the button read.
    return ui::zstack({ui::color(Color::main()).ignoresSafeArea(),
                       ui::vstack(ui::Alignment::center, 0,
                                  {ui::pagedView(currentPage.binding(), std::move(pageViews))
                                       .animation(ui::Animation::easeInOut(), current),
                                   ui::hstack(std::move(capsules)).padding(ui::Edge::bottom, 20),
                                   ui::vstack(ui::Alignment::center, 10, {nextButton})
                                       .padding(ui::Edge::bottom, 20)})
                           .padding(ui::Edge::horizontal, 20)})
        .navigationBarHidden(true);
}

NuvOnboardingView::OnboardingPageView::OnboardingPageView(NuvOnboardingPageModel page)
    : page_(std::move(page)) {}

ui::View NuvOnboardingView::OnboardingPageView::body(ui::BodyContext&) const {
    platform::requireMainThread("NuvOnboardingView.OnboardingPageView.body");
    // A host view replaces the title, description and artwork alike.
    if (page_.customView) {
        return *page_.customView;
    }
    // With neither an image nor a symbol the artwork stays the empty view, and the spacers still
    // place the text.
    ui::View artwork = ui::empty();
    // Checked before the symbol, so an image name wins when both are set.
    if (page_.imageName) {
        const auto picture = ui::BitmapImage::named(platform::Bundle::main(), *page_.imageName);
        artwork = ui::image(picture, *page_.imageName)
                      .resizable()
                      .scaledToFit()
                      .foregroundColor(Color::tint());
    } else if (page_.symbolName) {
        artwork = symbolArtwork(*page_.symbolName);
    }
    // The order is spacer, text block, spacer, artwork, spacer.
    return ui::vstack(ui::Alignment::center, 30,
                      {ui::spacer(),
                       ui::vstack(ui::Alignment::center, 16,
                                  {ui::text(localized(page_.title))
                                       .font(ui::Font::title())
                                       .fontWeight(ui::FontWeight::bold)
                                       .foregroundColor(Color::text())
                                       .multilineTextAlignment(ui::TextAlignment::center),
                                   ui::text(localized(page_.description))
                                       .font(ui::Font::body())
                                       .foregroundColor(Color::textLight())
                                       .multilineTextAlignment(ui::TextAlignment::center)
                                       .padding(ui::Edge::horizontal)}),
                       ui::spacer(), artwork, ui::spacer()})
        .padding();
}

}  // namespace NuvKit
