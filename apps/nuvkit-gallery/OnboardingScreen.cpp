// The onboarding pager with the gallery's sample pages: a symbol, a picture from the gallery's
// bundle, another symbol, and a page of the gallery's own view. The last page's button says so.
#include "NuvKit/Color.h"
#include "NuvKit/NuvOnboardingView.h"
#include "apps/nuvkit-gallery/GalleryScreens.h"
#include "platform/ui/Views.h"

namespace nuvkit::gallery {

namespace {

namespace ui = platform::ui;
using NuvKit::Color;
using NuvKit::NuvOnboardingPageModel;

// Three feature lines, each a star, its text and a spacer that pushes the pair to the leading
// edge. The spacers above the title and below the list centre the block vertically on the page.
ui::View ownPage() {
    std::vector<ui::View> lines;
    for (const char* line : {"Base currency and up to three targets", "Small and medium sizes",
                             "Rates kept for offline use"}) {
        lines.push_back(ui::hstack({ui::systemImage("star.fill").foregroundColor(Color::tint()),
                                    ui::text(line).foregroundColor(Color::text()), ui::spacer()}));
    }
    return ui::vstack(ui::Alignment::leading, 18,
                      {ui::spacer(),
                       ui::text("Your widget, your way")
                           .font(ui::Font::title())
                           .fontWeight(ui::FontWeight::bold)
                           .foregroundColor(Color::text()),
                       ui::vstack(ui::Alignment::leading, 14, lines), ui::spacer()})
        .padding();
}

}  // namespace

// Each of the first three pages fills exactly one of the two leading slots and leaves the view
// slot empty. The fourth page leaves both slots and both texts empty and takes all its content
// from ownPage. When the pager finishes, it logs "finished onboarding" through a pointer to the
// context's log, which must outlive the view.
ui::View onboardingScreen(GalleryContext& context) {
    EffectLog* effects = &context.effects;
    return NuvKit::NuvOnboardingView(
        {NuvOnboardingPageModel("chart.line.uptrend.xyaxis", std::nullopt, "Live exchange rates",
                                "Follow up to three currencies against your own, right on your "
                                "home screen.",
                                std::nullopt),
         NuvOnboardingPageModel(std::nullopt, "onboarding-widget", "Two sizes",
                                "A small widget for one rate, a medium one for three.",
                                std::nullopt),
         NuvOnboardingPageModel("globe", std::nullopt, "Works offline",
                                "The last rates stay on your device, so the widget shows them "
                                "without a connection.",
                                std::nullopt),
         NuvOnboardingPageModel(std::nullopt, std::nullopt, "", "", ownPage())},
        [effects] { effects->line("finished", "onboarding"); });
}

}  // namespace nuvkit::gallery
