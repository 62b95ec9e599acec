// The view values: what a tree holds, in the order it was built.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/Views.h"

namespace platform::ui {
namespace {

std::vector<Modifier::Kind> kindsOf(const View& view) {
    std::vector<Modifier::Kind> kinds;
    for (const Modifier& modifier : view.modifiers()) {
        kinds.push_back(modifier.kind());
    }
    return kinds;
}

TEST(ViewTree, modifiersKeepTheirCallOrderAndValues) {
    const View card = text("EUR")
                          .font(Font::system(18, FontWeight::semibold))
                          .padding(Edge::horizontal, 8)
                          .padding(Edge::vertical, 8)
                          .background(Color::white(), SafeArea::ignore)
                          .clipShape(Shape::roundedRectangle(12, Shape::CornerStyle::continuous))
                          .shadow(Color::black().opacity(0.05), 2, 0, 1);

    using K = Modifier::Kind;
    EXPECT_EQ(kindsOf(card), (std::vector<K>{K::font, K::padding, K::padding, K::background,
                                             K::clipShape, K::shadow}));
    const auto& modifiers = card.modifiers();
    EXPECT_EQ(modifiers[0].get<Modifier::Font>()->font, Font::system(18, FontWeight::semibold));
    EXPECT_EQ(modifiers[1].get<Modifier::Padding>()->edges, Edge::leading | Edge::trailing);
    EXPECT_EQ(modifiers[2].get<Modifier::Padding>()->edges, Edge::top | Edge::bottom);
    EXPECT_EQ(modifiers[2].get<Modifier::Padding>()->length, 8);
    EXPECT_EQ(modifiers[3].get<Modifier::Background>()->safeArea, SafeArea::ignore);
    EXPECT_EQ(modifiers[4].get<Modifier::ClipShape>()->shape,
              Shape::roundedRectangle(12, Shape::CornerStyle::continuous));
    const auto* shadow = modifiers[5].get<Modifier::Shadow>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->color, Color::black().opacity(0.05));
    EXPECT_EQ(shadow->radius, 2);
    EXPECT_EQ(shadow->y, 1);
    EXPECT_EQ(modifiers[5].get<Modifier::Padding>(), nullptr);
}

TEST(ViewTree, modifiersLeaveTheViewTheyWereAppliedToAsItWas) {
    const View plain = text("a");
    const View padded = plain.padding();
    EXPECT_TRUE(plain.modifiers().empty());
    ASSERT_EQ(padded.modifiers().size(), 1u);
    EXPECT_EQ(padded.modifiers()[0].get<Modifier::Padding>()->length, defaultPadding);
}

TEST(ViewTree, assetColourKeepsItsNameAndResolvesThroughItsLookup) {
    const std::map<std::string, ColorValue, std::less<>> assets{{"wslave", ColorValue{1, 1, 1, 1}}};
    const Color::Lookup lookup = [&assets](std::string_view name) -> std::optional<ColorValue> {
        auto found = assets.find(name);
        return found == assets.end() ? std::nullopt : std::optional(found->second);
    };
    const View card = hstack({text("EUR")}).background(Color::asset("wslave", lookup));

    const auto& background =
        std::get<Color>(card.modifiers()[0].get<Modifier::Background>()->content);
    EXPECT_EQ(background.source(), Color::Source::asset);
    EXPECT_EQ(background.name(), "wslave");
    EXPECT_EQ(background.resolve(), (ColorValue{1, 1, 1, 1}));
    EXPECT_EQ(Color::asset("wslave", lookup).opacity(0.5).resolve(), (ColorValue{1, 1, 1, 0.5}));
    // A colour the bundle lacks draws nothing rather than failing.
    EXPECT_EQ(Color::asset("missing", lookup).resolve().alpha, 0);
}

TEST(ViewTree, systemColoursAndOpacity) {
    struct Case {
        Color color;
        std::string name;
        ColorValue value;
    };
    const Case cases[] = {
        {Color::primary(), "primary", {0, 0, 0, 1}},
        {Color::secondary(), "secondary", {0.5, 0.5, 0.5, 0.6}},
        {Color::blue(), "blue", {0, 122 / 255.0, 1, 1}},
        {Color::white(), "white", {1, 1, 1, 1}},
        {Color::clear(), "clear", {0, 0, 0, 0}},
        {Color::primary().opacity(0.6), "primary", {0, 0, 0, 0.6}},
        {Color::secondary().opacity(0.5), "secondary", {0.5, 0.5, 0.5, 0.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.color.name(), c.name);
        const ColorValue resolved = c.color.resolve();
        EXPECT_DOUBLE_EQ(resolved.red, c.value.red);
        EXPECT_DOUBLE_EQ(resolved.green, c.value.green);
        EXPECT_DOUBLE_EQ(resolved.blue, c.value.blue);
        EXPECT_DOUBLE_EQ(resolved.alpha, c.value.alpha);
    }
    EXPECT_NE(Color::primary(), Color::primary().opacity(0.6));
}

TEST(ViewTree, equalColoursHashAlikeHoweverTheyWereMadeAndEachFieldCounts) {
    const auto hashOf = [](const Color& color) { return std::hash<Color>{}(color); };
    const Color::Lookup white = [](std::string_view) { return ColorValue{1, 1, 1, 1}; };
    const Color::Lookup black = [](std::string_view) { return ColorValue{0, 0, 0, 1}; };
    struct Pair {
        const char* name;
        Color first;
        Color second;
    };
    const Pair equal[] = {
        // The lookup function is not part of an asset colour's identity.
        {"asset", Color::asset("wslave", white), Color::asset("wslave", black)},
        {"hex and components", Color(ColorValue::fromHex("#007AFF80").value()),
         Color(ColorValue{0, 122 / 255.0, 1, 128 / 255.0})},
        {"negative zero", Color(ColorValue{-0.0, 0, 0, 1}), Color(ColorValue{0, 0, 0, 1})},
    };
    for (const Pair& pair : equal) {
        EXPECT_EQ(pair.first, pair.second) << pair.name;
        EXPECT_EQ(hashOf(pair.first), hashOf(pair.second)) << pair.name;
    }
    const Pair different[] = {
        {"name", Color::asset("wslave", white), Color::asset("wmain", white)},
        {"source", Color::black(), Color(ColorValue{0, 0, 0, 1})},
        {"value", Color(ColorValue{0, 0, 0, 1}), Color(ColorValue{0, 0, 1, 1})},
        {"opacity", Color::primary(), Color::primary().opacity(0.6)},
    };
    for (const Pair& pair : different) {
        EXPECT_NE(pair.first, pair.second) << pair.name;
        EXPECT_NE(hashOf(pair.first), hashOf(pair.second)) << pair.name;
    }
}

TEST(ViewTree, textKeepsVerbatimTextOrKeyWithArguments) {
    const View verbatim = text("USD");
    const View updated = text(LocalizedKey{"Updated: %@", {"09:05"}},
                              [](std::string_view key) { return std::string(key); });

    EXPECT_EQ(verbatim.kind(), ViewKind::text);
    ASSERT_NE(verbatim.node().verbatim(), nullptr);
    EXPECT_EQ(*verbatim.node().verbatim(), "USD");
    EXPECT_EQ(verbatim.node().localizedKey(), nullptr);

    ASSERT_NE(updated.node().localizedKey(), nullptr);
    EXPECT_EQ(*updated.node().localizedKey(), (LocalizedKey{"Updated: %@", {"09:05"}}));
    EXPECT_EQ(updated.node().verbatim(), nullptr);
}

TEST(ViewTree, localizedKeyFillsItsPlaceholders) {
    struct Case {
        std::string format;
        std::vector<std::string> arguments;
        std::string shown;
    };
    const Case cases[] = {
        {"Updated: %@", {"09:05"}, "Updated: 09:05"},
        {"Aktualisiert: %@", {"09:05"}, "Aktualisiert: 09:05"},
        {"%2$@ / %1$@", {"USD", "EUR"}, "EUR / USD"},
        {"100%% %@", {"sure"}, "100% sure"},
        {"%@ and %@", {"one"}, "one and "},
        {"%d stays, so does a trailing %", {}, "%d stays, so does a trailing %"},
        {"%0$@|%99$@", {"x"}, "%0$@|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ((LocalizedKey{"key", c.arguments}.formatted(c.format)), c.shown);
    }
}

TEST(ViewTree, textStylesHaveThePhonesSizes) {
    struct Case {
        Font font;
        double size;
        FontWeight weight;
    };
    const Case cases[] = {
        {Font::largeTitle(), 34, FontWeight::regular},
        {Font::title(), 28, FontWeight::regular},
        {Font::title2(), 22, FontWeight::regular},
        {Font::headline(), 17, FontWeight::semibold},
        {Font::body(), 17, FontWeight::regular},
        {Font::callout(), 16, FontWeight::regular},
        {Font::subheadline(), 15, FontWeight::regular},
        {Font::caption(), 12, FontWeight::regular},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.font.size, c.size);
        EXPECT_EQ(c.font.weight, c.weight);
        EXPECT_TRUE(c.font.style.has_value());
    }
    EXPECT_FALSE(Font::system(50, FontWeight::bold).style.has_value());
}

TEST(ViewTree, walkReachesBackgroundViewsAndChildrenInOrder) {
    const std::vector<std::string> codes{"EUR", "TRY", "JPY"};
    const View list = vstack(Alignment::center, 6,
                             forEach(codes, [](const std::string& code) { return text(code); }))
                          .background(text("behind"));

    std::vector<std::string> seen;
    list.walk([&seen](const View& view) {
        if (const std::string* shown = view.node().verbatim();
            shown && view.kind() == ViewKind::text) {
            seen.push_back(*shown);
        }
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"behind", "EUR", "TRY", "JPY"}));
    EXPECT_EQ(list.node().spacing, 6);
}

}  // namespace
}  // namespace platform::ui
