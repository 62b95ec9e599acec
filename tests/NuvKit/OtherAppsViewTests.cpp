// The more-applications list as drawn: nothing while it holds no app; a title and a row per app
// with its icon, name and a "Download" button that opens the app's store page.
#include "NuvKit/OtherAppsView.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/system/Screen.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"
#include "tests/NuvKit/KitFixture.h"

namespace NuvKit {
namespace {

namespace ui = platform::ui;

class OtherAppsViewTest : public KitFixture {
  protected:
    // Restores the screen to 390 by 844 points, because `host` changes its width.
    void TearDown() override {
        platform::system::Screen::main().setBounds({390, 844});
        KitFixture::TearDown();
    }

    // The list in a screen of `width` points, over the kept `apps`.
    std::unique_ptr<ui::ViewHost> host(std::vector<OtherAppsModel> apps, double width = 390) {
        // The apps are put in the kept list before the view model is made, so the view model shows
        // them without a request.
        cachedOtherApps = std::move(apps);
        // The screen's bounds and the host's size both take the width; the icon size follows the
        // screen.
        platform::system::Screen::main().setBounds({width, 844});
        ui::ViewHost::Configuration configuration;
        configuration.size = {width, 844};
        auto made = std::make_unique<ui::ViewHost>(
            ui::vstack({OtherAppsView(OtherAppsViewModel::make()), ui::spacer()}), configuration,
            clock);
        // One update lays the list out before the test reads it.
        made->update();
        return made;
    }

    // Taps the centre of the `which`-th text view whose string is exactly `text`. The assert stops
    // the test if there are too few matches.
    void tap(ui::ViewHost& host, const std::string& text, int which = 0) {
        const auto found = host.presentedTree().findAll([&text](const ui::LaidOutView& view) {
            return view.text && view.text->string == text;
        });
        ASSERT_GT(found.size(), static_cast<std::size_t>(which)) << text;
        const ui::Rect frame = found[which]->contentFrame;
        host.press({frame.midX(), frame.midY()});
        host.release({frame.midX(), frame.midY()});
        host.update();
    }

    // Icons are found as the views that carry an aspect-ratio modifier; each one's full frame is
    // collected.
    static std::vector<ui::Rect> iconFrames(ui::ViewHost& host) {
        std::vector<ui::Rect> frames;
        for (const auto* view : host.presentedTree().findAll([](const ui::LaidOutView& view) {
                 return !view.layersOf(platform::ui::Modifier::Kind::aspectRatio).empty();
             })) {
            frames.push_back(view->frame);
        }
        return frames;
    }

    ui::ManualFrameClock clock;
};

TEST_F(OtherAppsViewTest, withoutAppsTheListDrawsNothing) {
    // An empty kept list: neither the title nor any icon is drawn.
    auto shown = host({});
    EXPECT_EQ(shown->presentedTree().findText("MORE APPLICATIONS"), nullptr);
    EXPECT_TRUE(iconFrames(*shown).empty());
}

TEST_F(OtherAppsViewTest, eachAppIsARowUnderTheTitleAndItsIconIsSizedByTheScreen) {
    const std::vector<OtherAppsModel> apps = {
        {"6450000002", "Nuv Notes", server.url("/icons/6450000002.png")},
        {"6450000003", "Nuv Timer", "icons/6450000003.png"},
    };
    struct Case {
        double width;
        double side;
    };
    // The icon side is 0.15 of the screen width up to 75 points: 390 × 0.15 = 58.5, and 500 × 0.15
    // = 75. At 800 the side stays at the 75-point cap.
    for (const Case& c : {Case{390, 58.5}, Case{500, 75}, Case{800, 75}}) {
        auto shown = host(apps, c.width);
        const auto* title = shown->presentedTree().findText("MORE APPLICATIONS");
        ASSERT_NE(title, nullptr) << c.width;
        const auto* notes = shown->presentedTree().findText("Nuv Notes");
        const auto* timer = shown->presentedTree().findText("Nuv Timer");
        ASSERT_NE(notes, nullptr);
        ASSERT_NE(timer, nullptr);
        EXPECT_LT(title->frame.y, notes->frame.y);
        EXPECT_LT(notes->frame.y, timer->frame.y);
        const auto icons = iconFrames(*shown);
        ASSERT_EQ(icons.size(), 2u) << c.width;
        EXPECT_DOUBLE_EQ(icons[0].width, c.side) << c.width;
        EXPECT_DOUBLE_EQ(icons[0].height, c.side) << c.width;
    }
}

TEST_F(OtherAppsViewTest, downloadOpensTheAppsStorePageWhenItFormsAnAddress) {
    // An id with a space cannot form a store address, so tapping its button opens nothing.
    auto shown = host({{"6450000002", "Nuv Notes", ""}, {"64 50", "Broken id", ""}});
    tap(*shown, "Download", 0);
    tap(*shown, "Download", 1);
    // Only the button takes the tap, not the rest of the row.
    tap(*shown, "Nuv Notes");
    // Only the first row's button opened a page, built from its id.
    EXPECT_EQ(openedURLs, std::vector<std::string>{"https://apps.tallyra.app/app/6450000002"});
}

TEST_F(OtherAppsViewTest, theListTurnsUpWhenTheAnswerArrives) {
    server.answer("POST", kMoreAppsPath, 200,
                  R"({"status":"success","apps":[{"id":"42","name":"Nuv Notes"}]})");
    // No list is kept, so this view model has to ask the server.
    ui::ViewHost shown(ui::vstack({OtherAppsView(OtherAppsViewModel::make()), ui::spacer()}), {},
                       clock);
    shown.update();
    // Before `settle` the answer has not arrived, and the list is not drawn.
    EXPECT_EQ(shown.presentedTree().findText("Nuv Notes"), nullptr);
    settle();
    // Once the answer fills the view model, a fresh update draws its row.
    shown.update();
    EXPECT_NE(shown.presentedTree().findText("Nuv Notes"), nullptr);
}

}  // namespace
}  // namespace NuvKit
