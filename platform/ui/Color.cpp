#include "platform/ui/Color.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/ui/HashMix.h"

namespace platform::ui {

Color::Color(ColorValue value) : Color(Source::value, std::string(), value) {}

Color::Color(Source source, std::string name, ColorValue value)
    : source_(source), name_(std::move(name)), value_(value) {}

Color Color::primary() {
    return Color(Source::system, "primary", {0, 0, 0, 1});
}

Color Color::secondary() {
    return Color(Source::system, "secondary", {0.5, 0.5, 0.5, 0.6});
}

Color Color::blue() {
    return Color(Source::system, "blue", {0, 122.0 / 255.0, 1, 1});
}

Color Color::black() {
    return Color(Source::system, "black", {0, 0, 0, 1});
}

Color Color::white() {
    return Color(Source::system, "white", {1, 1, 1, 1});
}

Color Color::clear() {
    return Color(Source::system, "clear", {0, 0, 0, 0});
}

Color Color::gray() {
    return Color(Source::system, "gray", {142.0 / 255.0, 142.0 / 255.0, 147.0 / 255.0, 1});
}

Color Color::separator() {
    return Color(Source::system, "separator", {60.0 / 255.0, 60.0 / 255.0, 67.0 / 255.0, 0.29});
}

Color Color::tertiaryFill() {
    return Color(Source::system, "tertiaryFill", {239.0 / 255.0, 239.0 / 255.0, 240.0 / 255.0, 1});
}

Color Color::asset(std::string name, Lookup lookup) {
    Color color(Source::asset, std::move(name), {0, 0, 0, 0});
    color.lookup_ = std::move(lookup);
    return color;
}

Color Color::opacity(double amount) const {
    Color copy = *this;
    copy.opacity_ *= std::clamp(amount, 0.0, 1.0);
    return copy;
}

ColorValue Color::resolve() const {
    ColorValue base = value_;
    if (source_ == Source::asset) {
        std::optional<ColorValue> found = lookup_ ? lookup_(name_) : std::nullopt;
        base = found.value_or(ColorValue{0, 0, 0, 0});
    }
    base.alpha *= opacity_;
    return base;
}

bool operator==(const Color& a, const Color& b) {
    return a.source_ == b.source_ && a.name_ == b.name_ && a.value_ == b.value_ &&
           a.opacity_ == b.opacity_;
}

}  // namespace platform::ui

std::size_t std::hash<platform::ui::Color>::operator()(const platform::ui::Color& color) const {
    std::uint64_t hash = std::hash<std::string>{}(color.name_);
    platform::ui::hashMix(hash, static_cast<std::uint64_t>(color.source_));
    const platform::ColorValue& value = color.value_;
    for (const double number : {value.red, value.green, value.blue, value.alpha, color.opacity_}) {
        // Adding 0 turns -0 into 0: they compare equal, so they must hash alike.
        platform::ui::hashMix(hash, platform::ui::bitsOf(number + 0.0));
    }
    return hash;
}
