// The calculator keypad in a host: how it comes and goes, what a press does, the hide key, and how
// big the faces are.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NuvKit/NuvKeyboard.h"
#include "platform/foundation/Bundle.h"
#include "platform/system/Device.h"
#include "platform/system/RecordingSoundPlayer.h"
#include "platform/system/SystemSound.h"
#include "platform/ui/TapText.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"

namespace NuvKit {
namespace {

namespace ui = platform::ui;
using Key = NuvKeyboardModel;

NuvKeyboard::Rows calculator() {
    return {{Key::keyAc(), Key::keySat(), Key::keyDelete(), Key::opDivision()},
            {Key::num7(), Key::num8(), Key::num9(), Key::opMultiplication()},
            {Key::num000(), Key::num0(), Key::numDot(), Key::opEquals()}};
}

// A host screen: the keypad in the bottom 300 points, its flag in the host's own hands.
class KeypadHost : public ui::Component {
  public:
    std::shared_ptr<bool> isShow = std::make_shared<bool>(true);
    std::shared_ptr<std::vector<std::string>> tapped = std::make_shared<std::vector<std::string>>();
    NuvKeyboard::Rows layout = calculator();
    bool showHideButton = false;
    double height = 300;

    ui::View body(ui::BodyContext&) const override {
        auto flag = isShow;
        auto log = tapped;
        return ui::vstack(
            ui::Alignment::center, 0,
            {ui::spacer(),
             ui::View(NuvKeyboard(ui::Binding<bool>([flag] { return *flag; },
                                                    [flag](bool v) { *flag = v; }),
                                  true, showHideButton, 4, layout,
                                  [log](const std::string& name) { log->push_back(name); }))
                 .frame(std::nullopt, height)});
    }
};

class NuvKeyboardTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::Bundle::setMainName("NuvKitGallery");
        platform::system::SystemSound::install(sounds);
    }
    void TearDown() override {
        platform::Bundle::setMainName("TallyraWidget");
        platform::system::SystemSound::install(nullptr);
        platform::system::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::phone);
    }
    ui::ViewHost::Configuration screen() {
        ui::ViewHost::Configuration configuration;
        configuration.size = {390, 844};
        configuration.safeAreaInsets = {};
        return configuration;
    }
    // Where the text of a key is drawn: its frame's top; none when no such text is drawn.
    std::optional<double> keyTop(ui::ViewHost& host, const std::string& name) {
        const ui::LaidOutView* found = host.presentedTree().findText(name);
        if (found == nullptr) {
            return std::nullopt;
        }
        return found->contentFrame.y;
    }
    ui::Point keyCentre(ui::ViewHost& host, const std::string& name) {
        const auto centre = ui::centreOfVisibleText(host, name);
        EXPECT_TRUE(centre) << name;
        return centre.value_or(ui::Point{});
    }
    // The fill behind the face of the key whose text is `name`: the circle's colour.
    platform::ColorValue circleOf(ui::ViewHost& host, const std::string& name) {
        const ui::Point centre = keyCentre(host, name);
        std::optional<platform::ColorValue> fill;
        host.presentedTree().walk([&](const ui::LaidOutView& view) {
            for (const auto& layer : view.layers) {
                if (layer.modifier.kind() == ui::Modifier::Kind::background && layer.color &&
                    layer.inner.width < 200 && centre.x > layer.inner.minX() &&
                    centre.x < layer.inner.maxX() && centre.y > layer.inner.minY() &&
                    centre.y < layer.inner.maxY()) {
                    fill = layer.color;
                }
            }
        });
        return fill.value_or(platform::ColorValue{0, 0, 0, 0});
    }

    ui::ManualFrameClock clock;
    std::shared_ptr<platform::system::RecordingSoundPlayer> sounds =
        std::make_shared<platform::system::RecordingSoundPlayer>();
};

TEST_F(NuvKeyboardTest, itComesUpFromAScreenBelowAndLeavesDownwardsAsTheTableSays) {
    KeypadHost keypad;
    ui::ViewHost host(keypad, screen(), clock);
    const double rest = *keyTop(host, "7");

    struct Sample {
        double at;
        std::optional<double> below;
    };
    // Hidden by the host: stays drawn and leaves by its bottom edge with an ease-in over 0.4 s
    // (the keypad's top starts 544 points down, 300 from the bottom).
    *keypad.isShow = false;
    host.setRoot(keypad);
    host.update();
    const double toBottom = 844 - 544;
    double start = clock.now();
    for (const Sample& sample :
         {Sample{0, 0}, Sample{0.2, toBottom * 0.31536}, Sample{0.4, std::nullopt}}) {
        clock.advance(start + sample.at - clock.now());
        const auto top = keyTop(host, "7");
        ASSERT_EQ(top.has_value(), sample.below.has_value()) << "hiding at " << sample.at;
        if (top) {
            EXPECT_NEAR(*top - rest, *sample.below, 0.01) << "hiding at " << sample.at;
        }
    }

    // Shown again: drawn a screen's height lower at once, then up with an ease-in-out.
    *keypad.isShow = true;
    host.setRoot(keypad);
    host.update();
    start = clock.now();
    for (const Sample& sample : {Sample{0, 844}, Sample{0.2, 422}, Sample{0.4, 0}}) {
        clock.advance(start + sample.at - clock.now());
        const auto top = keyTop(host, "7");
        ASSERT_TRUE(top) << "showing at " << sample.at;
        EXPECT_NEAR(*top - rest, *sample.below, 0.01) << "showing at " << sample.at;
    }
    EXPECT_FALSE(host.isAnimating());
}

TEST_F(NuvKeyboardTest, aKeypadMadeHiddenDrawsNothingOnceItHasAppeared) {
    KeypadHost keypad;
    *keypad.isShow = false;
    ui::ViewHost host(keypad, screen(), clock);
    host.update();
    EXPECT_FALSE(keyTop(host, "7"));
    EXPECT_FALSE(host.isAnimating()) << "no slide";
    // "down" reaches the host; only the host hides the keypad.
}

TEST_F(NuvKeyboardTest, aPressClicksOnceAndReportsTheKeyWhereverItEnds) {
    KeypadHost keypad;
    ui::ViewHost host(keypad, screen(), clock);
    const ui::Point seven = keyCentre(host, "7");
    host.press(seven);
    host.update();
    EXPECT_EQ(circleOf(host, "7"), (platform::ColorValue{142.0 / 255, 142.0 / 255, 147.0 / 255, 1}))
        << "held: the system grey";
    host.move({seven.x + 3, seven.y + 2});
    host.move({seven.x + 150, seven.y - 200});
    host.release({seven.x + 150, seven.y - 200});
    host.update();
    EXPECT_EQ(circleOf(host, "7"), (platform::ColorValue{1, 1, 1, 1}))
        << "released: the slave colour";

    for (const char* name : {"\xC2\xB7", "000", "AC"}) {
        const ui::Point centre = keyCentre(host, name);
        host.press(centre);
        host.release(centre);
        host.update();
    }
    // The delete key has no text: it is the third of the first row.
    const ui::Point ac = keyCentre(host, "AC");
    const ui::Point sat = keyCentre(host, "Sat");
    const ui::Point del{sat.x + (sat.x - ac.x), sat.y};
    host.press(del);
    host.move({del.x, del.y + 5});
    host.release({del.x, del.y + 5});
    EXPECT_EQ(*keypad.tapped, (std::vector<std::string>{"7", "\xC2\xB7", "000", "AC", "delete"}));
    EXPECT_EQ(sounds->played(),
              (std::vector<platform::system::SystemSoundID>{1123, 1123, 1123, 1123, 1155}));
}

TEST_F(NuvKeyboardTest, everyKeyDrawsItsSymbolElseItsName) {
    struct Face {
        NuvKeyboardModel (*key)();
        const char* symbol;
        const char* name;
    };
    const Face faces[] = {
        {&Key::numDot, nullptr, "\xC2\xB7"},
        {&Key::num000, nullptr, "000"},
        {&Key::num0, nullptr, "0"},
        {&Key::num1, nullptr, "1"},
        {&Key::num9, nullptr, "9"},
        {&Key::keySat, nullptr, "Sat"},
        {&Key::keyAc, nullptr, "AC"},
        {&Key::keyDelete, "delete.left", nullptr},
        {&Key::keyDown, "keyboard.chevron.compact.down", nullptr},
        {&Key::opEquals, "equal", nullptr},
        {&Key::opDivision, "divide", nullptr},
        {&Key::opMultiplication, "multiply", nullptr},
        {&Key::opSubtraction, "minus", nullptr},
        {&Key::opAddition, "plus", nullptr},
    };
    for (const Face& face : faces) {
        KeypadHost keypad;
        keypad.layout = {{face.key()}};
        ui::ViewHost host(keypad, screen(), clock);
        std::vector<std::string> symbols;
        std::vector<std::string> texts;
        host.presentedTree().walk([&](const ui::LaidOutView& view) {
            if (view.kind == ui::ViewKind::image) {
                symbols.push_back(view.view.node().imageName);
            } else if (view.text) {
                texts.push_back(view.text->string);
            }
        });
        EXPECT_EQ(symbols,
                  face.symbol ? std::vector<std::string>{face.symbol} : std::vector<std::string>{})
            << face.key().name();
        EXPECT_EQ(texts,
                  face.name ? std::vector<std::string>{face.name} : std::vector<std::string>{})
            << face.key().name();
    }
}

TEST_F(NuvKeyboardTest, theHideKeyTakesThePlaceOfTheFirstKeyOnlyInTheKeypadsCopy) {
    struct Case {
        const char* name;
        NuvKeyboard::Rows layout;
        bool showHideButton;
        std::vector<std::string> firstRow;
    };
    const std::vector<Case> cases{
        {"replaced", {{Key::num7(), Key::num8()}, {Key::num1()}}, true, {"down", "8"}},
        {"not asked", {{Key::num7(), Key::num8()}, {Key::num1()}}, false, {"7", "8"}},
        {"empty first row", {{}, {Key::num1()}}, true, {}},
        {"no rows", {}, true, {}},
    };
    for (const Case& c : cases) {
        KeypadHost keypad;
        keypad.layout = c.layout;
        keypad.showHideButton = c.showHideButton;
        ui::ViewHost host(keypad, screen(), clock);
        host.update();
        // What the keypad draws in its first row, left to right, by the names it reports.
        std::vector<std::string> reported;
        // The keypad's column of rows: a vertical stack of horizontal ones.
        const auto columns = host.presentedTree().findAll([](const ui::LaidOutView& view) {
            if (view.kind != ui::ViewKind::vstack || view.children.empty()) {
                return false;
            }
            for (const auto& row : view.children) {
                if (row.kind != ui::ViewKind::hstack) {
                    return false;
                }
            }
            return true;
        });
        if (!columns.empty()) {
            for (const auto& cell : columns.front()->children.front().children) {
                const ui::Point centre{cell.contentFrame.midX(), cell.contentFrame.midY()};
                host.press(centre);
                host.release(centre);
                host.update();
            }
            reported = *keypad.tapped;
        }
        EXPECT_EQ(reported, c.firstRow) << c.name;
        // The host's own rows keep their first key.
        if (!c.layout.empty() && !c.layout.front().empty()) {
            EXPECT_EQ(keypad.layout.front().front(), Key::num7()) << c.name;
        }
        // The second row is never touched.
        if (c.layout.size() > 1) {
            EXPECT_NE(host.presentedTree().findText("1"), nullptr) << c.name;
        }
    }
}

TEST_F(NuvKeyboardTest, aSymbolIsAtMostNineTenthsOfItsCellAndOtherwiseTheIdiomsSize) {
    struct Case {
        const char* name;
        platform::UserInterfaceIdiom idiom;
        double keypadHeight;
        double symbol;
        double text;
    };
    // Cells of 3 rows share the height; 4 keys share 390 points less 2 x 16 of padding.
    const Case cases[] = {
        {"roomy phone", platform::UserInterfaceIdiom::phone, 300, 30, 30},
        {"roomy tablet", platform::UserInterfaceIdiom::pad, 300, 40, 40},
        // 122 points less the divider (1 and a spacing of 8) and the bottom padding (16) leave 97
        // for 3 rows with 2 spacings of 8: rows of 27, a cell's inner height 27 - 2 x 4 = 19, and
        // 90 % of it is 17.1.
        {"short rows", platform::UserInterfaceIdiom::phone, 122, 17.1, 30},
    };
    for (const Case& c : cases) {
        platform::system::Device::setUserInterfaceIdiom(c.idiom);
        KeypadHost keypad;
        keypad.height = c.keypadHeight;
        ui::ViewHost host(keypad, screen(), clock);
        const auto images = host.presentedTree().findAll(
            [](const ui::LaidOutView& view) { return view.kind == ui::ViewKind::image; });

        ASSERT_FALSE(images.empty()) << c.name;
        EXPECT_NEAR(images.front()->contentFrame.height, c.symbol, 0.01) << c.name;
        // A text asks for the idiom's size whatever the cell; it shrinks only where it does not
        // fit (down to 5 %).
        const ui::LaidOutView* seven = host.presentedTree().findText("7");
        ASSERT_NE(seven, nullptr);
        const auto* font =
            seven->layersOf(ui::Modifier::Kind::font).front()->modifier.get<ui::Modifier::Font>();
        EXPECT_DOUBLE_EQ(font->font.size, c.text) << c.name;
        EXPECT_LE(seven->text->fontSize, c.text) << c.name;
        EXPECT_GE(seven->text->fontSize, c.text * 0.05) << c.name;
    }
}

}  // namespace
}  // namespace NuvKit
