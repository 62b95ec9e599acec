#pragma once

// The kit's introduction screen: a full-screen sequence of pages that the user swipes through or
// advances with one large button, a row of capsules that shows the current page, and a callback
// when the button is pressed on the last page. The pager never removes itself: what follows the
// last page is the host's. Built, evaluated and pressed on the main thread.

#include <functional>
#include <optional>
#include <vector>

#include "NuvKit/NuvOnboardingPageModel.h"
#include "platform/ui/Component.h"

namespace NuvKit {

class NuvOnboardingView : public platform::ui::Component {
  public:
    NuvOnboardingView(std::vector<NuvOnboardingPageModel> pages,
                      std::optional<std::function<void()>> isFinished);

    platform::ui::View body(platform::ui::BodyContext& context) const override;

    // One page: the host's view alone, or the title and description between spacers, over the
    // artwork.
    class OnboardingPageView : public platform::ui::Component {
      public:
        explicit OnboardingPageView(NuvOnboardingPageModel page);
        platform::ui::View body(platform::ui::BodyContext& context) const override;

      private:
        NuvOnboardingPageModel page_;
    };

  private:
    std::vector<NuvOnboardingPageModel> pages_;
    std::optional<std::function<void()>> isFinished_;
};

}  // namespace NuvKit
