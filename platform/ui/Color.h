#pragma once

// A colour as a view names it: a plain sRGB value, a system colour, or an asset colour that a
// bundle resolves by name, each with an opacity applied on top. A value; any thread may copy it.
// An asset colour keeps its lookup function and calls it on the thread that lays the view out.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/ColorValue.h"

namespace platform::ui {

class Color {
  public:
    // Resolves an asset colour's name, for example a bundle's `color(name)`; none when missing.
    using Lookup = std::function<std::optional<ColorValue>(std::string_view name)>;

    enum class Source { value, system, asset };

    explicit Color(ColorValue value);

    static Color primary();
    static Color secondary();
    static Color blue();
    static Color black();
    static Color white();
    static Color clear();
    // The system grey, and the thin separator lines' colour.
    static Color gray();
    static Color separator();
    // The fill of the third level, for backgrounds of grouped content: the phone's light grey at
    // its 12% over white, kept opaque so that a widget drawn on nothing still looks as on the
    // home screen.
    static Color tertiaryFill();
    static Color asset(std::string name, Lookup lookup);

    // The same colour with its alpha multiplied by `amount` (0 to 1).
    Color opacity(double amount) const;

    Source source() const { return source_; }
    // "primary", "blue", ... for system colours, the asset's name, empty for a plain value.
    const std::string& name() const { return name_; }
    // The product of every opacity applied so far.
    double opacityFactor() const { return opacity_; }

    // The sRGB value to draw. A missing asset colour draws clear, as the phone does.
    ColorValue resolve() const;

    // Same source, name, base value and opacity; an asset's lookup function is not compared.
    friend bool operator==(const Color& a, const Color& b);
    friend struct std::hash<Color>;

  private:
    Color(Source source, std::string name, ColorValue value);

    Source source_;
    std::string name_;
    ColorValue value_;
    double opacity_ = 1;
    Lookup lookup_;
};

}  // namespace platform::ui

// Hashes what `operator==` compares, so that equal colours hash alike however they were made.
template <>
struct std::hash<platform::ui::Color> {
    std::size_t operator()(const platform::ui::Color& color) const;
};
