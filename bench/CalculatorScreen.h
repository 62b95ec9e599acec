#pragma once

// The screen the kit's benchmarks show: a calculator's display over the kit's keypad in the lower
// 420 points, the keypad shown while `isShow` holds; and what it needs of the app around it.

#include <memory>
#include <string>

#include "NuvKit/NuvKeyboard.h"
#include "platform/foundation/Bundle.h"
#include "platform/system/RecordingSoundPlayer.h"
#include "platform/system/SystemSound.h"
#include "platform/ui/Views.h"

namespace bench {

// Makes the app around the calculator screen, once per program: the gallery's bundle is the main
// one, and the keys' clicks go to a player that only records them. Call it on the main thread.
inline void prepareCalculatorApp() {
    static const bool prepared = [] {
        platform::Bundle::setMainName("NuvKitGallery");
        platform::system::SystemSound::install(
            std::make_shared<platform::system::RecordingSoundPlayer>());
        return true;
    }();
    (void)prepared;
}

inline platform::ui::View calculatorScreen(platform::ui::Binding<bool> isShow) {
    namespace ui = platform::ui;
    using Key = NuvKit::NuvKeyboardModel;
    return ui::vstack(
        {ui::text("1 234.56")
             .font(ui::Font::largeTitle())
             .frame(ui::Frame{.maxHeight = ui::infinity}),
         ui::View(NuvKit::NuvKeyboard(
                      std::move(isShow), true, true, 4,
                      {{Key::keyAc(), Key::keySat(), Key::keyDelete(), Key::opDivision()},
                       {Key::num7(), Key::num8(), Key::num9(), Key::opMultiplication()},
                       {Key::num4(), Key::num5(), Key::num6(), Key::opSubtraction()},
                       {Key::num1(), Key::num2(), Key::num3(), Key::opAddition()},
                       {Key::num000(), Key::num0(), Key::numDot(), Key::opEquals()}},
                      [](const std::string&) {}))
             .frame(std::nullopt, 420)});
}

}  // namespace bench
