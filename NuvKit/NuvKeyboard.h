#pragma once

// The kit's calculator-style keypad. The host gives it the rows of keys, a binding to its own
// visibility flag and a callback; the keypad draws each key as a filled circle in its cell, clicks
// when a key is touched (one sound per press), and hands the key's name to the callback when the
// press ends, wherever the finger is lifted. It slides in from below when the host sets the flag
// and leaves downwards when the host clears it; it never writes the flag and never interprets a
// key. Built, evaluated and pressed on the main thread.

#include <functional>
#include <string>
#include <vector>

#include "NuvKit/NuvKeyboardModel.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Component.h"

namespace NuvKit {

class NuvKeyboard : public platform::ui::Component {
  public:
    using Rows = std::vector<std::vector<NuvKeyboardModel>>;

    // With `showHideButton`, the keypad's own copy of the rows gets the hide key "down" in place of
    // the first key of the first row when it comes on screen; the host's rows never change.
    NuvKeyboard(platform::ui::Binding<bool> isShow, bool showDivider, bool showHideButton,
                double pdSize, Rows layout, std::function<void(const std::string&)> tapped);

    platform::ui::View body(platform::ui::BodyContext& context) const override;

    // One key's cell: the key's face centred in a circle of its colour (grey while held), padded
    // by `pdSize` on every side; the face is the key's symbol, at most 90 % of the cell's inner
    // width and height, else its name. Reports the key when a press on it ends.
    class numberButton : public platform::ui::Component {
      public:
        numberButton(NuvKeyboardModel data, double pdSize,
                     std::function<void(const std::string&)> tapped);
        platform::ui::View body(platform::ui::BodyContext& context) const override;

        // 40 points on a tablet, 30 on any other device; fixed when the cell is made.
        double fontsize() const { return fontsize_; }

      private:
        NuvKeyboardModel data_;
        double pdSize_;
        double fontsize_;
        std::function<void(const std::string&)> tapped_;
    };

  private:
    platform::ui::Binding<bool> isShow_;
    bool showDivider_;
    bool showHideButton_;
    double pdSize_;
    Rows layout_;
    std::function<void(const std::string&)> tapped_;
};

}  // namespace NuvKit
