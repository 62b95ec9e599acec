// The keypad as a calculator app places it: the host owns the visibility flag, shows the divider
// and the hide key, and prints each key it receives; "down" clears its flag, and a button of the
// gallery's own sets it again.
#include <string>

#include "NuvKit/Color.h"
#include "NuvKit/KeyboardKeys.h"
#include "NuvKit/NuvKeyboard.h"
#include "apps/nuvkit-gallery/GalleryScreens.h"
#include "platform/ui/Component.h"
#include "platform/ui/Views.h"

namespace nuvkit::gallery {

namespace {

namespace ui = platform::ui;
using NuvKit::Color;
using NuvKit::NuvKeyboard;
using Key = NuvKit::NuvKeyboardModel;

// Five rows of four keys: the digits in calculator order (7 8 9 in the top digit row, 000 0 and
// the dot in the bottom one), the four operators and equals down the last column, and the keyAc,
// keySat and delete keys across the top.
NuvKeyboard::Rows calculatorRows() {
    return {{Key::keyAc(), Key::keySat(), Key::keyDelete(), Key::opDivision()},
            {Key::num7(), Key::num8(), Key::num9(), Key::opMultiplication()},
            {Key::num4(), Key::num5(), Key::num6(), Key::opSubtraction()},
            {Key::num1(), Key::num2(), Key::num3(), Key::opAddition()},
            {Key::num000(), Key::num0(), Key::numDot(), Key::opEquals()}};
}

// Holds only a reference to the log, so the EffectLog handed to keypadScreen must outlive every
// view built from this host.
struct KeypadHost : ui::Component {
    explicit KeypadHost(EffectLog& effects) : effects(effects) {}
    EffectLog& effects;

    ui::View body(ui::BodyContext& context) const override {
        // Both states persist across rebuilds under their keys: the keypad starts shown, and the
        // typed text starts empty.
        const ui::State<bool> showing = context.state("showing", true);
        const ui::State<std::string> typed = context.state<std::string>("typed", "");
        // The handler captures a pointer to the log and copies of the two states, not the host, so
        // it keeps working wherever the keyboard stores it.
        EffectLog* log = &effects;
        // Every key is logged first, including down. Down only hides the keypad and leaves the
        // text alone. Ac empties the text. Any other name is appended with one space between
        // names: typed "7" plus "8" gives "7 8".
        const auto tapped = [log, showing, typed](const std::string& name) {
            log->line("key", name);
            if (name == NuvKit::KeyboardKeys::down) {
                showing.set(false);
                return;
            }
            typed.set(name == NuvKit::KeyboardKeys::ac
                          ? std::string()
                          : typed.get() + (typed.get().empty() ? "" : " ") + name);
        };
        // The upper stack takes all the height left over, so the title sits at the top, the
        // display and the show button at its bottom, and the keyboard keeps a fixed 420 points
        // below.
        return ui::vstack(
                   ui::Alignment::center, 0,
                   {ui::vstack(ui::Alignment::trailing, 12,
                               {pageTitle("Keypad").frame(ui::Frame{
                                    .maxWidth = ui::infinity, .alignment = ui::Alignment::leading}),
                                ui::spacer(),
                                ui::text(typed.get().empty() ? "0" : typed.get())
                                    .font(ui::Font::title())
                                    .foregroundColor(Color::text())
                                    .lineLimit(1)
                                    .minimumScaleFactor(0.3),
                                ui::button([showing] { showing.set(true); },
                                           ui::text("Show keypad")
                                               .font(ui::Font::headline())
                                               .foregroundColor(Color::tint()))})
                        .padding(20)
                        .frame(ui::Frame{.maxWidth = ui::infinity, .maxHeight = ui::infinity}),
                    ui::View(
                        NuvKeyboard(showing.binding(), true, true, 4, calculatorRows(), tapped))
                        .frame(std::nullopt, 420)})
            .background(Color::main(), ui::SafeArea::ignore);
    }
};

}  // namespace

// The host keeps a reference to context.effects, so the context's log must stay alive as long as
// this view.
ui::View keypadScreen(GalleryContext& context) {
    return KeypadHost(context.effects);
}

}  // namespace nuvkit::gallery
