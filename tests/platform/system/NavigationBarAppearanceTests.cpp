/*
 * Tests the navigation bar appearance value and the shared proxy that holds the application-wide
 * appearances and tint.
 */
#include "platform/system/NavigationBarAppearanceProxy.h"

#include <gtest/gtest.h>

namespace platform::system {
namespace {

constexpr ColorValue ink{0.1, 0.2, 0.3, 1};
constexpr ColorValue clear{0, 0, 0, 0};

TEST(NavigationBarAppearance, aTransparentBackgroundStartsOverWithoutColours) {
    NavigationBarAppearance appearance;
    EXPECT_FALSE(appearance.transparentBackground);
    appearance.backgroundColor = ink;
    appearance.titleTextColor = ink;
    appearance.largeTitleTextColor = ink;

    // Configuring for a transparent background sets the flag and clears all three colours set
    // above back to none.
    appearance.configureWithTransparentBackground();
    EXPECT_TRUE(appearance.transparentBackground);
    EXPECT_EQ(appearance.backgroundColor, std::nullopt);
    EXPECT_EQ(appearance.titleTextColor, std::nullopt);
    EXPECT_EQ(appearance.largeTitleTextColor, std::nullopt);
}

TEST(NavigationBarAppearance, theProxyKeepsTheApplicationWideSettingsUntilReset) {
    NavigationBarAppearance look;
    look.configureWithTransparentBackground();
    look.backgroundColor = clear;
    look.titleTextColor = ink;
    look.largeTitleTextColor = ink;

    // shared() hands out a reference to one process-wide object, so what is set here is what later
    // reads see; it must start equal to a default-made proxy.
    auto& proxy = NavigationBarAppearanceProxy::shared();
    EXPECT_EQ(proxy, NavigationBarAppearanceProxy{});
    proxy.standardAppearance = look;
    proxy.compactAppearance = look;
    proxy.scrollEdgeAppearance = look;
    proxy.tintColor = ink;

    const auto& seen = NavigationBarAppearanceProxy::shared();
    EXPECT_EQ(seen.standardAppearance, look);
    EXPECT_EQ(seen.compactAppearance, look);
    EXPECT_EQ(seen.scrollEdgeAppearance, look);
    EXPECT_EQ(seen.tintColor, ink);

    // Assigning a default proxy resets the shared state, so other tests in the process find it at
    // its defaults again.
    proxy = {};
    EXPECT_FALSE(NavigationBarAppearanceProxy::shared().standardAppearance.transparentBackground);
    EXPECT_EQ(NavigationBarAppearanceProxy::shared().tintColor, std::nullopt);
}

}  // namespace
}  // namespace platform::system
