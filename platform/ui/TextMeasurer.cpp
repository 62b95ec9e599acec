#include "platform/ui/TextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/ui/HashMix.h"

namespace platform::ui {

namespace {

constexpr const char* kFamilies = "Inter";
// Enough halvings of the scale range to land within a hundredth of a point.
constexpr int kScaleSearchSteps = 14;
// Past these the caches start again empty. One layout of a widget sets a few dozen texts and asks
// for a few dozen fits, so that a widget laid out again finds them all while its texts stay the
// same, and a thread keeps a few hundred kilobytes at most.
constexpr std::size_t kMostSettings = 512;
constexpr std::size_t kMostFits = 512;
constexpr std::size_t kMostStrings = 128;

PangoWeight pangoWeight(FontWeight weight) {
    switch (weight) {
        case FontWeight::ultraLight:
            return PANGO_WEIGHT_THIN;
        case FontWeight::thin:
            return PANGO_WEIGHT_ULTRALIGHT;
        case FontWeight::light:
            return PANGO_WEIGHT_LIGHT;
        case FontWeight::regular:
            return PANGO_WEIGHT_NORMAL;
        case FontWeight::medium:
            return PANGO_WEIGHT_MEDIUM;
        case FontWeight::semibold:
            return PANGO_WEIGHT_SEMIBOLD;
        case FontWeight::bold:
            return PANGO_WEIGHT_BOLD;
        case FontWeight::heavy:
            return PANGO_WEIGHT_ULTRABOLD;
        case FontWeight::black:
            return PANGO_WEIGHT_HEAVY;
    }
    return PANGO_WEIGHT_NORMAL;
}

int pangoUnits(double points) {
    return static_cast<int>(std::lround(points * PANGO_SCALE));
}

// A line limit below one means no limit.
std::optional<int> effectiveLimit(std::optional<int> lineLimit) {
    if (lineLimit && *lineLimit < 1) {
        return std::nullopt;
    }
    return lineLimit;
}

// Every property a layout can have set, each time: a layout set up for one text and then another
// is set exactly as a new one would be.
void setUp(PangoLayout* layout, PangoFontDescription* font, std::string_view string,
           double fontSize, FontWeight weight, std::optional<int> lineLimit,
           std::optional<double> width, bool ellipsize) {
    pango_font_description_set_absolute_size(font, fontSize * PANGO_SCALE);
    pango_font_description_set_weight(font, pangoWeight(weight));
    pango_layout_set_font_description(layout, font);

    const std::optional<int> limit = effectiveLimit(lineLimit);
    // One line means one line: a newline must not start another.
    pango_layout_set_single_paragraph_mode(layout, limit == 1 ? TRUE : FALSE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_width(layout, width ? std::max(0, pangoUnits(*width)) : -1);
    pango_layout_set_ellipsize(layout, ellipsize ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
    pango_layout_set_height(layout, ellipsize && limit && *limit > 1 ? -*limit : -1);
    pango_layout_set_text(layout, string.data(), static_cast<int>(string.size()));
}

}  // namespace

TextMeasurer::TextMeasurer()
    : context_(pango_font_map_create_context(fontMap())),
      font_(pango_font_description_from_string(kFamilies)) {
    configure(context_.get());
    layout_.reset(pango_layout_new(context_.get()));
}

TextMeasurer& TextMeasurer::forThisThread() {
    thread_local TextMeasurer measurer;
    return measurer;
}

PangoFontMap* TextMeasurer::fontMap() {
    // Our own rather than Pango's default, so that it is released with the thread.
    thread_local const std::unique_ptr<PangoFontMap, HandleRelease<&g_object_unref>> map(
        pango_cairo_font_map_new());
    return map.get();
}

void TextMeasurer::configure(PangoContext* context) {
    CairoFontOptions options(cairo_font_options_create());
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options.get());
    pango_context_set_round_glyph_positions(context, FALSE);
}

PangoLayoutHandle TextMeasurer::makeLayout(PangoContext* context, const Setting& setting) {
    PangoLayoutHandle layout(pango_layout_new(context));
    PangoFontDescriptionHandle font(pango_font_description_from_string(kFamilies));
    setUp(layout.get(), font.get(), setting.string, setting.fontSize, setting.weight,
          setting.lineLimit, setting.width, setting.ellipsize);
    switch (setting.alignment) {
        case TextAlignment::leading:
            pango_layout_set_alignment(layout.get(), PANGO_ALIGN_LEFT);
            break;
        case TextAlignment::center:
            pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
            break;
        case TextAlignment::trailing:
            pango_layout_set_alignment(layout.get(), PANGO_ALIGN_RIGHT);
            break;
    }
    return layout;
}

std::size_t TextMeasurer::KeyHash::operator()(const SettingKey& key) const {
    std::uint64_t hash = key.string;
    hashMix(hash, static_cast<std::uint64_t>(key.weight) | std::uint64_t{key.hasLineLimit} << 8 |
                      std::uint64_t{key.hasWidth} << 9 | std::uint64_t{key.ellipsize} << 10 |
                      static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.lineLimit)) << 32);
    hashMix(hash, key.fontSize);
    hashMix(hash, key.width);
    return static_cast<std::size_t>(hash);
}

std::size_t TextMeasurer::KeyHash::operator()(const FitKey& key) const {
    std::uint64_t hash = key.string;
    hashMix(hash, static_cast<std::uint64_t>(key.weight) | std::uint64_t{key.hasLineLimit} << 8 |
                      std::uint64_t{key.hasWidth} << 9 | std::uint64_t{key.hasHeight} << 10 |
                      static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.lineLimit)) << 32);
    hashMix(hash, key.fontSize);
    hashMix(hash, key.factor);
    hashMix(hash, key.width);
    hashMix(hash, key.height);
    return static_cast<std::size_t>(hash);
}

std::size_t TextMeasurer::StringHash::operator()(std::string_view string) const {
    return std::hash<std::string_view>()(string);
}

std::uint32_t TextMeasurer::numberOf(std::string_view string) {
    if (const auto found = strings_.find(string); found != strings_.end()) {
        return found->second;
    }
    const auto number = static_cast<std::uint32_t>(strings_.size());
    strings_.emplace(std::string(string), number);
    return number;
}

void TextMeasurer::trim() {
    if (extents_.size() > kMostSettings || fits_.size() > kMostFits ||
        strings_.size() > kMostStrings) {
        // All at once: the keys hold the strings' numbers.
        extents_.clear();
        fits_.clear();
        strings_.clear();
    }
}

TextMeasurer::Extents TextMeasurer::extents(std::uint32_t number, std::string_view string,
                                            double fontSize, FontWeight weight,
                                            std::optional<int> lineLimit,
                                            std::optional<double> width, bool ellipsize) {
    const SettingKey key{number,
                         weight,
                         lineLimit.has_value(),
                         width.has_value(),
                         ellipsize,
                         lineLimit.value_or(0),
                         bitsOf(fontSize),
                         bitsOf(width)};
    if (const auto found = extents_.find(key); found != extents_.end()) {
        return found->second;
    }
    setUp(layout_.get(), font_.get(), string, fontSize, weight, lineLimit, width, ellipsize);
    PangoRectangle logical{};
    pango_layout_get_extents(layout_.get(), nullptr, &logical);
    const Extents measured{static_cast<double>(logical.width) / PANGO_SCALE,
                           static_cast<double>(logical.height) / PANGO_SCALE,
                           pango_layout_get_line_count(layout_.get()),
                           pango_layout_is_ellipsized(layout_.get()) != FALSE};
    extents_.emplace(key, measured);
    return measured;
}

const TextMeasurer::Fit& TextMeasurer::fit(std::string_view string, double fontSize,
                                           FontWeight weight, std::optional<int> lineLimit,
                                           double minimumScaleFactor,
                                           std::optional<double> proposedWidth,
                                           std::optional<double> proposedHeight) {
    lineLimit = effectiveLimit(lineLimit);
    for (std::optional<double>* proposed : {&proposedWidth, &proposedHeight}) {
        if (*proposed && !std::isfinite(**proposed)) {
            proposed->reset();
        }
        if (*proposed) {
            **proposed = std::max(0.0, **proposed);
        }
    }
    const double factor = std::clamp(minimumScaleFactor, 0.0, 1.0);
    trim();
    const std::uint32_t number = numberOf(string);
    const FitKey key{number,
                     weight,
                     lineLimit.has_value(),
                     proposedWidth.has_value(),
                     proposedHeight.has_value(),
                     lineLimit.value_or(0),
                     bitsOf(fontSize),
                     bitsOf(factor),
                     bitsOf(proposedWidth),
                     bitsOf(proposedHeight)};
    if (const auto found = fits_.find(key); found != fits_.end()) {
        return found->second;
    }

    const auto measure = [&](double size, std::optional<double> width, bool ellipsize) {
        return extents(number, string, size, weight, lineLimit, width, ellipsize);
    };
    auto make = [&](double size, std::optional<double> width, bool ellipsize) {
        const Extents measured = measure(size, width, ellipsize);
        Fit result;
        result.width = measured.width;
        result.height = measured.height;
        result.fontSize = size;
        result.truncated = measured.ellipsized;
        result.lineCount = measured.lineCount;
        result.setting = {std::string(string), size, weight, lineLimit, width, ellipsize};
        return result;
    };
    // A single line is set at its natural width; more lines wrap at the proposed width.
    const std::optional<double> setWidth = lineLimit == 1 ? std::nullopt : proposedWidth;
    const auto fitsWidth = [&](double size) {
        if (!proposedWidth) {
            return true;
        }
        if (lineLimit == 1) {
            return measure(size, std::nullopt, false).width <= *proposedWidth;
        }
        // Wrapped at the width: it fits when it needs no more lines than allowed.
        const Extents wrapped = measure(size, proposedWidth, false);
        return !lineLimit || wrapped.lineCount <= *lineLimit;
    };
    const auto fitsHeight = [&](double size) {
        // Pango's extents come in its own units; a hair of slack keeps equal lengths equal.
        constexpr double slack = 1e-6;
        // The height of the text set at `size`, wrapped at the width unless it takes one line.
        return !proposedHeight || measure(size, setWidth, false).height <= *proposedHeight + slack;
    };
    const auto fitsBoth = [&](double size) { return fitsWidth(size) && fitsHeight(size); };

    Fit result;
    const double smallest = fontSize * factor;
    const bool mayShrink = factor < 1 && smallest > 0;
    if (string.empty()) {
        // An empty text takes no room.
        result.fontSize = fontSize;
        result.setting = {std::string(), fontSize, weight, lineLimit, std::nullopt, false};
    } else if (!proposedWidth && !proposedHeight) {
        result = make(fontSize, std::nullopt, false);
    } else if (fitsBoth(fontSize)) {
        result = make(fontSize, setWidth, false);
    } else if (mayShrink && fitsBoth(smallest)) {
        // The largest size between the smallest and the full one that still fits.
        double low = smallest;
        double high = fontSize;
        for (int step = 0; step < kScaleSearchSteps; ++step) {
            const double middle = (low + high) / 2;
            if (fitsBoth(middle)) {
                low = middle;
            } else {
                high = middle;
            }
        }
        result = make(low, setWidth, false);
    } else if (fitsWidth(mayShrink ? smallest : fontSize)) {
        // Only the height is short: as small as allowed, overflowing what is left.
        result = make(mayShrink ? smallest : fontSize, setWidth, false);
    } else {
        const double size = mayShrink ? smallest : fontSize;
        result = make(size, proposedWidth, true);
        // Only an ellipsis overflows a width too narrow for anything; the frame keeps the
        // proposal.
        result.width = std::min(result.width, *proposedWidth);
        result.truncated = true;
    }
    return fits_.emplace(key, std::move(result)).first->second;
}

}  // namespace platform::ui
