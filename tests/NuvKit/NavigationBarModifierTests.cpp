// The band behind the navigation bar, the application-wide bar look, the default shadow and the
// device checks.
#include <gtest/gtest.h>

#include "NuvKit/Color.h"
#include "NuvKit/NavigationBarModifier.h"
#include "NuvKit/NuvGeneralUtils.h"
#include "platform/foundation/Bundle.h"
#include "platform/system/NavigationBarAppearanceProxy.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"

namespace NuvKit {
namespace {

namespace ui = platform::ui;

// Colours resolve from the gallery bundle's catalogue; teardown puts back the other bundle name
// and clears the shared appearance proxy, because the band modifier writes the application-wide
// bar look into it.
class NavigationBarModifierTest : public testing::Test {
  protected:
    void SetUp() override { platform::Bundle::setMainName("NuvKitGallery"); }
    void TearDown() override {
        platform::Bundle::setMainName("TallyraWidget");
        platform::system::NavigationBarAppearanceProxy::shared() = {};
    }
    ui::ManualFrameClock clock;
};

TEST_F(NavigationBarModifierTest, eachScreenPaintsItsOwnBandAndTheBarLookIsTheSameAfterEither) {
    const platform::ColorValue red{1, 0, 0, 1};
    const platform::ColorValue green{0, 1, 0, 1};
    const ui::Color white(platform::ColorValue{1, 1, 1, 1});
    platform::system::NavigationBarAppearanceProxy after[2];
    int screen = 0;
    for (const platform::ColorValue& band : {red, green}) {
        ui::ViewHost::Configuration configuration;
        // At scale 1 the image's pixel coordinates are the host's points.
        configuration.scale = 1;
        const ui::View content = ui::color(white).ignoresSafeArea();
        ui::ViewHost host(navigationBarColor(content, ui::Color(band)), configuration, clock);
        const auto image = host.render();
        ASSERT_TRUE(image.ok());
        // The band fills the 47-point status area; the content shows below it.
        const ui::Image::Pixel top = image.value().pixel(195, 20);
        const ui::Image::Pixel edge = image.value().pixel(195, 45);
        const ui::Image::Pixel below = image.value().pixel(195, 60);
        // Each band channel is 0 or 1, so the pixel must hold 0 or 255 exactly.
        EXPECT_EQ(top.red, band.red * 255);
        EXPECT_EQ(top.green, band.green * 255);
        EXPECT_EQ(edge.red, band.red * 255);
        EXPECT_EQ(below.red, 255);
        EXPECT_EQ(below.green, 255);
        EXPECT_EQ(below.blue, 255);
        // The proxy is copied after each screen so the looks left by the red and the green band
        // can be compared.
        after[screen++] = platform::system::NavigationBarAppearanceProxy::shared();
    }
    // The band colour does not reach the bar look: the same look follows either screen.
    EXPECT_EQ(after[0], after[1]);
    const auto& look = after[0];
    // The gallery's text colour, #1E293B.
    const platform::ColorValue text{0x1E / 255.0, 0x29 / 255.0, 0x3B / 255.0, 1};
    // The standard look has a transparent, clear background and the gallery's text colour for both
    // titles, and the compact, scroll-edge and tint settings follow it.
    EXPECT_TRUE(look.standardAppearance.transparentBackground);
    EXPECT_EQ(look.standardAppearance.backgroundColor, (platform::ColorValue{0, 0, 0, 0}));
    EXPECT_EQ(look.standardAppearance.titleTextColor, text);
    EXPECT_EQ(look.standardAppearance.largeTitleTextColor, text);
    EXPECT_EQ(look.compactAppearance, look.standardAppearance);
    EXPECT_EQ(look.scrollEdgeAppearance, look.standardAppearance);
    EXPECT_EQ(look.tintColor, text);
}

TEST_F(NavigationBarModifierTest, theDefaultShadowIsTheShadowColourAtAThirdEightPointsDown) {
    const ui::View shadowed = defaultShadow(ui::color(ui::Color::white()));
    // `get` gives null when the last modifier is of another kind, which the assertion below
    // catches.
    const auto* shadow = shadowed.modifiers().back().get<ui::Modifier::Shadow>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->color, Color::shadowColor().opacity(0.3));
    EXPECT_DOUBLE_EQ(shadow->radius, 4);
    EXPECT_DOUBLE_EQ(shadow->x, 0);
    EXPECT_DOUBLE_EQ(shadow->y, 8);
}

TEST(NuvGeneralUtils, aPhoneIsNoTabletAndOtherDevicesAreNeither) {
    struct Case {
        platform::UserInterfaceIdiom idiom;
        bool iphone;
        bool ipad;
    };
    for (const Case& c : {Case{platform::UserInterfaceIdiom::phone, true, false},
                          Case{platform::UserInterfaceIdiom::pad, false, true},
                          Case{platform::UserInterfaceIdiom::mac, false, false},
                          Case{platform::UserInterfaceIdiom::unspecified, false, false}}) {
        // The idiom is process-wide, so the loop sets it per case and the last line puts back the
        // phone idiom for the tests that follow.
        platform::system::Device::setUserInterfaceIdiom(c.idiom);
        EXPECT_EQ(NuvGeneralUtils::isIphone(), c.iphone) << static_cast<int>(c.idiom);
        EXPECT_EQ(NuvGeneralUtils::isIpad(), c.ipad) << static_cast<int>(c.idiom);
    }
    platform::system::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::phone);
}

}  // namespace
}  // namespace NuvKit
