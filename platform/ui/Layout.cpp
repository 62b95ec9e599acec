/*
 * Lays out a view tree in two phases. `Engine::measure` answers the size a view takes under a
 * proposal, peeling its modifiers from the outermost (layer = modifier count) down to its content
 * at layer 0. `Engine::place` walks the same layers again, recording each modifier's inner and
 * outer frames and placing children at canvas positions. Answers are remembered for the pass in
 * `sizes_`, keyed by node address, layer, proposal, inherited text traits and stack axis, so
 * placing can measure again at little cost. Stacks share out room in `arrange`, which placing
 * calls again to position children. `layoutView` makes one engine per call, offers the root the
 * safe area and centres it there.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/EdgeInsets.h"
#include "platform/ui/HashMix.h"
#include "platform/ui/Modifier.h"
#include "platform/ui/TextMeasurer.h"
#include "platform/ui/ViewNode.h"

namespace platform::ui {

namespace {

// The stack a view sits in directly; a spacer stretches along it.
enum class Axis : std::uint8_t { none, horizontal, vertical };

// What a parent offers: none in a dimension asks for the child's ideal size there, infinity for
// its largest, zero for its smallest.
struct Proposal {
    std::optional<double> width;
    std::optional<double> height;
};

// Each edge in the padding's set gets the same length, and the others stay at zero.
EdgeInsets insetsOf(const Modifier::Padding& padding) {
    EdgeInsets insets;
    if (contains(padding.edges, Edge::top)) {
        insets.top = padding.length;
    }
    if (contains(padding.edges, Edge::leading)) {
        insets.leading = padding.length;
    }
    if (contains(padding.edges, Edge::bottom)) {
        insets.bottom = padding.length;
    }
    if (contains(padding.edges, Edge::trailing)) {
        insets.trailing = padding.length;
    }
    return insets;
}

// An unset or infinite offer passes unchanged, so an ideal-size or largest-size question stays
// that question. A set one shrinks but not below zero: 100 less 24 is 76, and 10 less 24 is 0.
std::optional<double> reduced(std::optional<double> length, double by) {
    if (!length || std::isinf(*length)) {
        return length;
    }
    return std::max(0.0, *length - by);
}

// `room` is the container's length less the child's. A negative room, from a child larger than its
// container, gives a negative offset, so a centred child overhangs both sides evenly.
double offsetFor(Alignment::Horizontal alignment, double room) {
    switch (alignment) {
        case Alignment::Horizontal::leading:
            return 0;
        case Alignment::Horizontal::center:
            return room / 2;
        case Alignment::Horizontal::trailing:
            return room;
    }
    return 0;
}

double offsetFor(Alignment::Vertical alignment, double room) {
    switch (alignment) {
        case Alignment::Vertical::top:
            return 0;
        case Alignment::Vertical::center:
            return room / 2;
        case Alignment::Vertical::bottom:
            return room;
    }
    return 0;
}

// Where a child of `size` sits in `container` by `alignment`.
std::pair<double, double> aligned(const Rect& container, Size size, Alignment alignment) {
    // A child 40 wide, centred in a container at x 0 and 100 wide, starts at x 30.
    return {container.x + offsetFor(alignment.horizontal, container.width - size.width),
            container.y + offsetFor(alignment.vertical, container.height - size.height)};
}

// A fixed length is offered as it is. An unset offer stays unset, and a set one is clamped into
// the bounds. The maximum is applied last, so it wins when the minimum exceeds it; an infinite
// offer with only a minimum stays infinite.
std::optional<double> frameChildLength(std::optional<double> fixed, std::optional<double> minimum,
                                       std::optional<double> maximum,
                                       std::optional<double> proposed) {
    if (fixed) {
        return fixed;
    }
    if (!proposed) {
        return proposed;
    }
    double length = *proposed;
    if (minimum) {
        length = std::max(length, *minimum);
    }
    if (maximum) {
        length = std::min(length, *maximum);
    }
    return length;
}

// A fixed length wins, and a frame without bounds is as long as its child. An unset offer gives
// the child's length clamped to the bounds.
double frameLength(std::optional<double> fixed, std::optional<double> minimum,
                   std::optional<double> maximum, std::optional<double> proposed, double child) {
    if (fixed) {
        return *fixed;
    }
    if (!minimum && !maximum) {
        return child;
    }
    if (!proposed) {
        double length = child;
        if (minimum) {
            length = std::max(length, *minimum);
        }
        if (maximum) {
            length = std::min(length, *maximum);
        }
        return length;
    }
    // A flexible frame takes what is offered, within its bounds; an unset bound is the child's
    // own length.
    double length = maximum ? std::min(*proposed, *maximum) : std::min(*proposed, child);
    length = minimum ? std::max(length, *minimum) : std::max(length, child);
    // With only a maximum, the step above may have raised the length to a child longer than it, so
    // the maximum caps it again: maximum 200, offer 300 and child 250 give 200.
    if (maximum && !minimum) {
        length = std::min(length, *maximum);
    }
    return length;
}

Proposal frameChildProposal(const Frame& frame, Proposal proposal) {
    // Each dimension is worked out on its own.
    return {frameChildLength(frame.width, frame.minWidth, frame.maxWidth, proposal.width),
            frameChildLength(frame.height, frame.minHeight, frame.maxHeight, proposal.height)};
}

Size frameSize(const Frame& frame, Proposal proposal, Size child) {
    return {
        frameLength(frame.width, frame.minWidth, frame.maxWidth, proposal.width, child.width),
        frameLength(frame.height, frame.minHeight, frame.maxHeight, proposal.height, child.height)};
}

// The size of that ratio (width to height) that fits in, or fills, what is offered; a dimension not
// offered follows from the other, and with neither the child's ideal size decides.
Proposal aspectProposal(double ratio, ContentMode mode, Proposal proposal, Size ideal) {
    // An infinite offer counts as not offered here.
    auto usable = [](std::optional<double> length) { return length && std::isfinite(*length); };
    // A ratio that is zero, negative, NaN or infinite leaves the proposal as it is.
    if (!(ratio > 0) || !std::isfinite(ratio)) {
        return proposal;
    }
    const bool hasWidth = usable(proposal.width);
    const bool hasHeight = usable(proposal.height);
    // Ratio 2 in an offer of 100 × 100 gives a width-led 100 × 50. Fit takes it because it fits;
    // fill takes the height-led 200 × 100 instead.
    if (hasWidth && hasHeight) {
        const double byWidth = *proposal.width / ratio;
        const bool fitsByWidth = byWidth <= *proposal.height;
        const bool useWidth = mode == ContentMode::fit ? fitsByWidth : !fitsByWidth;
        if (useWidth) {
            return {*proposal.width, byWidth};
        }
        return {*proposal.height * ratio, *proposal.height};
    }
    if (hasWidth) {
        return {*proposal.width, *proposal.width / ratio};
    }
    if (hasHeight) {
        return {*proposal.height * ratio, *proposal.height};
    }
    // An ideal size of 0 × 0 gives 0 × 0.
    const double height = ideal.height > 0 ? ideal.height : ideal.width / ratio;
    return {height * ratio, height};
}

bool isTextAttribute(Modifier::Kind kind) {
    return kind == Modifier::Kind::font || kind == Modifier::Kind::fontWeight ||
           kind == Modifier::Kind::foregroundColor;
}

// How many of a text's first modifiers belong to the text itself: those before any modifier that
// is not a text attribute.
std::size_t textAttributeCount(const ViewNode& node) {
    if (node.kind != ViewKind::text) {
        return 0;
    }
    std::size_t count = 0;
    // Counts only the leading run of attributes: in font, padding, fontWeight only the font
    // belongs to the text, and the weight applies to it from outside like any environment
    // modifier.
    while (count < node.modifiers.size() && isTextAttribute(node.modifiers[count].kind())) {
        ++count;
    }
    return count;
}

bool isEnvironmentModifier(Modifier::Kind kind) {
    return isTextAttribute(kind) || kind == Modifier::Kind::lineLimit ||
           kind == Modifier::Kind::minimumScaleFactor ||
           kind == Modifier::Kind::multilineTextAlignment;
}

// Applies an environment modifier.
void applyEnvironment(const Modifier& modifier, Environment& environment) {
    // Any other modifier kind leaves the environment unchanged.
    if (const auto* font = modifier.get<Modifier::Font>()) {
        environment.font = font->font;
    } else if (const auto* weight = modifier.get<Modifier::FontWeight>()) {
        environment.fontWeight = weight->weight;
    } else if (const auto* color = modifier.get<Modifier::ForegroundColor>()) {
        environment.foregroundColor = color->color;
    } else if (const auto* limit = modifier.get<Modifier::LineLimit>()) {
        environment.lineLimit = limit->lines;
    } else if (const auto* factor = modifier.get<Modifier::MinimumScaleFactor>()) {
        environment.minimumScaleFactor = factor->factor;
    } else if (const auto* alignment = modifier.get<Modifier::MultilineTextAlignment>()) {
        environment.multilineTextAlignment = alignment->alignment;
    }
}

// What of the environment decides sizes: what texts inherit, less their colour. Plain values, so
// that measuring copies no colour.
struct TextTraits {
    Font font;
    std::optional<FontWeight> fontWeight;
    std::optional<int> lineLimit;
    double minimumScaleFactor = 1;
};

// Leaves out the foreground colour, which changes no size, so a colour change anywhere keeps every
// measurement.
TextTraits traitsOf(const Environment& environment) {
    return {environment.font, environment.fontWeight, environment.lineLimit,
            environment.minimumScaleFactor};
}

// Applies an environment modifier to the traits; a colour changes none of them.
void applyEnvironment(const Modifier& modifier, TextTraits& traits) {
    if (const auto* font = modifier.get<Modifier::Font>()) {
        traits.font = font->font;
    } else if (const auto* weight = modifier.get<Modifier::FontWeight>()) {
        traits.fontWeight = weight->weight;
    } else if (const auto* limit = modifier.get<Modifier::LineLimit>()) {
        traits.lineLimit = limit->lines;
    } else if (const auto* factor = modifier.get<Modifier::MinimumScaleFactor>()) {
        traits.minimumScaleFactor = factor->factor;
    }
}

struct TextFont {
    double size = 0;
    FontWeight weight = FontWeight::regular;
};

// The font a text is set in: its own attributes win over what it inherits, the innermost first.
TextFont resolveFont(const ViewNode& node, const TextTraits& traits) {
    const Font* font = nullptr;
    const FontWeight* weight = nullptr;
    // `i-- > 0` counts down from the outermost of the text's own attributes to index 0, so the
    // innermost assignment is the last and wins.
    for (std::size_t i = textAttributeCount(node); i-- > 0;) {
        const Modifier& modifier = node.modifiers[i];
        if (const auto* f = modifier.get<Modifier::Font>()) {
            font = &f->font;
        } else if (const auto* w = modifier.get<Modifier::FontWeight>()) {
            weight = &w->weight;
        }
    }
    TextFont resolved;
    // The text's own font gives the size. Otherwise the inherited font does.
    resolved.size = font ? font->size : traits.font.size;
    // The text's own weight wins over the weight of its own font. Only without either does the
    // inherited weight, or the inherited font's own weight, apply.
    if (weight) {
        resolved.weight = *weight;
    } else if (font) {
        resolved.weight = font->weight;
    } else {
        resolved.weight = traits.fontWeight.value_or(traits.font.weight);
    }
    return resolved;
}

// The colour a text is drawn in, by the same rule.
const Color& resolveColor(const ViewNode& node, const Environment& environment) {
    // The inherited colour stands unless one of the text's own attributes replaces it, the
    // innermost winning by the same count-down.
    const Color* color = &environment.foregroundColor;
    for (std::size_t i = textAttributeCount(node); i-- > 0;) {
        if (const auto* c = node.modifiers[i].get<Modifier::ForegroundColor>()) {
            color = &c->color;
        }
    }
    return *color;
}

bool takesRoom(const View& child) {
    // A bare empty view is not there at all: no room and no spacing.
    return !(child.kind() == ViewKind::empty && child.modifiers().empty());
}

// A size answered once in a layout: the node, how many of its modifiers (from the innermost)
// were taken, what was proposed, what was inherited and the stack it sits in. Lengths are keyed by
// their bits.
struct SizeKey {
    const ViewNode* node = nullptr;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t fontSize = 0;
    std::uint64_t minimumScaleFactor = 0;
    std::uint32_t layer = 0;
    std::int32_t lineLimit = 0;
    // These flags keep an unset length, line limit or weight apart from a set one that would share
    // the stored value.
    bool hasWidth = false;
    bool hasHeight = false;
    bool hasLineLimit = false;
    bool hasFontWeight = false;
    FontWeight fontOwnWeight = FontWeight::regular;
    FontWeight fontWeight = FontWeight::regular;
    Axis axis = Axis::none;

    friend bool operator==(const SizeKey&, const SizeKey&) = default;
};

struct SizeKeyHash {
    std::size_t operator()(const SizeKey& key) const {
        // Starts from the node's address and mixes in each field.
        std::uint64_t hash = reinterpret_cast<std::uintptr_t>(key.node);
        hashMix(hash, key.width);
        hashMix(hash, key.height);
        hashMix(hash, key.fontSize);
        hashMix(hash, key.minimumScaleFactor);
        hashMix(hash, std::uint64_t{key.layer} |
                          static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.lineLimit))
                              << 32);
        // The four flags and the two weights and the axis are packed into one word, each at its
        // own bit offset.
        hashMix(hash, std::uint64_t{key.hasWidth} | std::uint64_t{key.hasHeight} << 1 |
                          std::uint64_t{key.hasLineLimit} << 2 |
                          std::uint64_t{key.hasFontWeight} << 3 |
                          static_cast<std::uint64_t>(key.fontOwnWeight) << 8 |
                          static_cast<std::uint64_t>(key.fontWeight) << 16 |
                          static_cast<std::uint64_t>(key.axis) << 24);
        return static_cast<std::size_t>(hash);
    }
};

SizeKey sizeKey(const ViewNode& node, std::size_t layer, Proposal proposal,
                const TextTraits& traits, Axis axis) {
    SizeKey key;
    key.node = &node;
    key.width = bitsOf(proposal.width);
    key.height = bitsOf(proposal.height);
    key.fontSize = bitsOf(traits.font.size);
    key.minimumScaleFactor = bitsOf(traits.minimumScaleFactor);
    key.layer = static_cast<std::uint32_t>(layer);
    // An unset limit is stored as 0, and `hasLineLimit` tells it apart.
    key.lineLimit = traits.lineLimit.value_or(0);
    key.hasWidth = proposal.width.has_value();
    key.hasHeight = proposal.height.has_value();
    key.hasLineLimit = traits.lineLimit.has_value();
    key.hasFontWeight = traits.fontWeight.has_value();
    // Both weights: a font set further in replaces the font's own weight but not the one given
    // over it.
    key.fontOwnWeight = traits.font.weight;
    key.fontWeight = traits.fontWeight.value_or(FontWeight::regular);
    key.axis = axis;
    return key;
}

// One layout pass. A stack asks each child for its size under several proposals, and a view is
// measured again when it is placed; each answer is kept for the pass, so that a view is measured
// once per proposal however deep it sits.
class Engine {
  public:
    // A scale that is not positive counts as 1.
    Engine(Rect canvas, Rect safe, double displayScale)
        : measurer_(TextMeasurer::forThisThread()),
          canvas_(canvas),
          safe_(safe),
          displayScale_(displayScale > 0 ? displayScale : 1) {}

    // The key covers every modifier, so a repeat question about a whole view is answered before
    // any layer is taken apart.
    Size measure(const View& view, Proposal proposal, const TextTraits& traits, Axis axis) {
        const ViewNode& node = view.node();
        const std::size_t layers = node.modifiers.size();
        const SizeKey key = sizeKey(node, layers, proposal, traits, axis);
        if (const auto found = sizes_.find(key); found != sizes_.end()) {
            return found->second;
        }
        const Size size = measureLayer(view, layers, proposal, traits, axis);
        sizes_.emplace(key, size);
        return size;
    }

    LaidOutView place(const View& view, Proposal proposal, double x, double y,
                      const Environment& environment, Axis axis) {
        LaidOutView out;
        out.view = view;
        out.kind = view.kind();
        // Sized up front so that `placeLayer` can fill each layer's record by index while it
        // recurses.
        out.layers.resize(view.modifiers().size());
        out.frame =
            placeLayer(out, view, view.modifiers().size(), proposal, x, y, environment, axis);
        return out;
    }

  private:
    // The children that take room, each with the proposal it was measured under and the size it
    // answered, plus the stack's own size and the spacing between neighbours.
    struct Arrangement {
        std::vector<const View*> views;
        std::vector<Proposal> proposals;
        std::vector<Size> sizes;
        Size size;
        double spacing = 0;
    };

    // Layer k wraps modifiers[k - 1] around the size of layers 0 to k - 1.
    Size measureLayer(const View& view, std::size_t layer, Proposal proposal,
                      const TextTraits& traits, Axis axis) {
        if (layer == 0) {
            return measureContent(view, proposal, traits, axis);
        }
        const Modifier& modifier = view.modifiers()[layer - 1];
        const Modifier::Kind kind = modifier.kind();
        // A text's own attributes are read by `resolveFont` at the content, so they pass here with
        // the traits unchanged.
        if (isTextAttribute(kind) && layer - 1 < textAttributeCount(view.node())) {
            return measureLayer(view, layer - 1, proposal, traits, axis);
        }
        // An environment modifier changes what everything inside it inherits; a colour leaves the
        // traits as they are.
        if (isEnvironmentModifier(kind)) {
            TextTraits inner = traits;
            applyEnvironment(modifier, inner);
            return measureLayer(view, layer - 1, proposal, inner, axis);
        }
        if (const auto* padding = modifier.get<Modifier::Padding>()) {
            const EdgeInsets insets = insetsOf(*padding);
            const double across = insets.leading + insets.trailing;
            const double down = insets.top + insets.bottom;
            // Padding 8 on every edge with an offer of 100 × 50 offers the child 84 × 34. A child
            // of 40 × 20 then takes 56 × 36.
            const Size child = measureLayer(
                view, layer - 1, {reduced(proposal.width, across), reduced(proposal.height, down)},
                traits, axis);
            // Negative padding cannot bring a size below zero.
            return {std::max(0.0, child.width + across), std::max(0.0, child.height + down)};
        }
        if (const auto* frame = modifier.get<Modifier::Frame>()) {
            const Size child =
                measureLayer(view, layer - 1, frameChildProposal(*frame, proposal), traits, axis);
            // The frame's own size, worked out from the child's answer by `frameLength`.
            return frameSize(*frame, proposal, child);
        }
        if (const auto* aspect = modifier.get<Modifier::AspectRatio>()) {
            // The child is offered the shape of the ratio, and the size is whatever the child
            // answers to it.
            return measureLayer(view, layer - 1,
                                aspectChildProposal(view, layer, *aspect, proposal, traits, axis),
                                traits, axis);
        }
        // Backgrounds, clips, shadows, opacity, offsets, identifiers and container backgrounds take
        // no room.
        return measureLayer(view, layer - 1, proposal, traits, axis);
    }

    Size measureContent(const View& view, Proposal proposal, const TextTraits& traits, Axis axis) {
        const ViewNode& node = view.node();
        // The kinds handled in this switch are answered from their inputs alone. Stacks and text
        // fall through to be remembered at layer 0, since arranging and fitting text cost more.
        switch (node.kind) {
            case ViewKind::empty:
                return {};
            case ViewKind::spacer:
                return spacerSize(node, proposal, axis);
            case ViewKind::color:
            case ViewKind::rectangle:
            case ViewKind::roundedRectangle:
            case ViewKind::linearGradient:
            case ViewKind::circle:
            case ViewKind::capsule:
            case ViewKind::geometryReader:
                // Fills whatever it is offered.
                return {proposal.width.value_or(kIdealShapeLength),
                        proposal.height.value_or(kIdealShapeLength)};
            case ViewKind::divider: {
                // One device pixel thick: at display scale 2 that is 0.5 points.
                const double thickness = 1 / displayScale_;
                auto across = [](std::optional<double> length) {
                    return length && std::isfinite(*length) ? *length : 0.0;
                };
                // In a horizontal stack the divider is a vertical line as tall as offered.
                // Elsewhere it is a horizontal line as wide as offered, and an unset or infinite
                // length across gives 0.
                if (axis == Axis::horizontal) {
                    return {thickness, across(proposal.height)};
                }
                return {across(proposal.width), thickness};
            }
            case ViewKind::image:
                return imageSize(node, proposal, traits);
            case ViewKind::component:
                // Resolved away before layout; an unresolved one shows nothing.
                return {};
            case ViewKind::pagedView:
                return {proposal.width.value_or(kIdealShapeLength),
                        proposal.height.value_or(kIdealShapeLength)};
            case ViewKind::scrollView: {
                // As long as it is offered along its axis; across, what is offered or what the
                // content needs.
                const Size content = scrollContentSize(node, proposal, traits);
                // An unset offer takes the content's length, the answer to an ideal-size question.
                return {proposal.width.value_or(content.width),
                        proposal.height.value_or(content.height)};
            }
            case ViewKind::hstack:
            case ViewKind::vstack:
            case ViewKind::zstack:
            case ViewKind::text:
                break;
        }
        const SizeKey key = sizeKey(node, 0, proposal, traits, axis);
        if (const auto found = sizes_.find(key); found != sizes_.end()) {
            return found->second;
        }
        Size size;
        switch (node.kind) {
            case ViewKind::hstack:
            case ViewKind::vstack:
                size = arrange(node, proposal, traits).size;
                break;
            case ViewKind::zstack:
                // Every child gets the stack's own proposal, and the stack is as large as its
                // largest child in each dimension.
                for (const View& child : node.children) {
                    if (!takesRoom(child)) {
                        continue;
                    }
                    const Size childSize = measure(child, proposal, traits, Axis::none);
                    size.width = std::max(size.width, childSize.width);
                    size.height = std::max(size.height, childSize.height);
                }
                break;
            default: {
                const TextFont font = resolveFont(node, traits);
                const std::string_view string = textOf(node);
                // The fit is copied into `size` at once, before the measurer is called again.
                const TextMeasurer::Fit& fit =
                    measurer_.fit(string, font.size, font.weight, traits.lineLimit,
                                  traits.minimumScaleFactor, proposal.width, proposal.height);
                size = {fit.width, fit.height};
                break;
            }
        }
        sizes_.emplace(key, size);
        return size;
    }

    static Size spacerSize(const ViewNode& node, Proposal proposal, Axis axis) {
        // Along its stack a spacer takes what it is offered but never less than its minimum: a
        // minimum of 8 offered 0 takes 8, and one offered infinity takes infinity. Across it takes
        // nothing, and outside a stack it takes what is offered, or zero where nothing is.
        const double minimum = node.minLength.value_or(defaultSpacerLength);
        auto along = [minimum](std::optional<double> offered) {
            return std::max(minimum, offered.value_or(minimum));
        };
        switch (axis) {
            case Axis::horizontal:
                return {along(proposal.width), 0};
            case Axis::vertical:
                return {0, along(proposal.height)};
            case Axis::none:
                break;
        }
        return {proposal.width.value_or(0), proposal.height.value_or(0)};
    }

    // The text as shown: verbatim, or looked up and formatted once in the pass.
    std::string_view textOf(const ViewNode& node) {
        // A verbatim text is returned from the node itself.
        if (const std::string* verbatim = node.verbatim()) {
            return *verbatim;
        }
        const LocalizedKey* key = node.localizedKey();
        if (key == nullptr) {
            return {};
        }
        if (const auto found = localized_.find(&node); found != localized_.end()) {
            return found->second;
        }
        // The key is looked up through the node's localizer when it has one, or else used as it
        // stands, and then formatted.
        std::string string =
            key->formatted(node.localizer ? node.localizer(key->key) : std::string(key->key));
        // Stored by node so that the returned view stays valid for the whole pass; references into
        // an unordered_map survive later inserts.
        return localized_.emplace(&node, std::move(string)).first->second;
    }

    Arrangement arrange(const ViewNode& node, Proposal proposal, const TextTraits& traits) {
        const bool horizontal = node.kind == ViewKind::hstack;
        const Axis axis = horizontal ? Axis::horizontal : Axis::vertical;
        auto along = [horizontal](const auto& value) {
            return horizontal ? value.width : value.height;
        };
        auto across = [horizontal](const auto& value) {
            return horizontal ? value.height : value.width;
        };
        // Replaces only the length along the stack; the offer across passes through unchanged.
        auto offer = [&](std::optional<double> length) {
            return horizontal ? Proposal{length, proposal.height}
                              : Proposal{proposal.width, length};
        };

        Arrangement arrangement;
        arrangement.spacing = node.spacing.value_or(defaultSpacing);
        arrangement.views.reserve(node.children.size());
        for (const View& child : node.children) {
            if (takesRoom(child)) {
                arrangement.views.push_back(&child);
            }
        }
        const std::size_t count = arrangement.views.size();
        // A stack with no child that takes room measures zero and adds no spacing.
        if (count == 0) {
            return arrangement;
        }
        arrangement.proposals.resize(count);
        arrangement.sizes.resize(count);
        // One gap fewer than children: 3 children at spacing 8 take 16.
        const double spacing = arrangement.spacing * static_cast<double>(count - 1);

        // An ideal-size question along the axis is passed to each child as it is.
        if (!along(proposal)) {
            for (std::size_t i = 0; i < count; ++i) {
                arrangement.proposals[i] = offer(std::nullopt);
                arrangement.sizes[i] =
                    measure(*arrangement.views[i], arrangement.proposals[i], traits, axis);
            }
        } else {
            // Spacers keep their minimum length aside and take what is left at the end; the other
            // children choose first, the least flexible first, each from an even share of what
            // remains.
            std::vector<std::size_t> others;
            std::vector<std::size_t> spacers;
            std::vector<double> flexibility(count);
            others.reserve(count);
            double reserved = 0;
            for (std::size_t i = 0; i < count; ++i) {
                // The smallest along the axis is what a child answers to an offer of 0.
                const double smallest =
                    along(measure(*arrangement.views[i], offer(0.0), traits, axis));
                if (arrangement.views[i]->kind() == ViewKind::spacer) {
                    spacers.push_back(i);
                    reserved += smallest;
                    continue;
                }
                others.push_back(i);
                // The largest along the axis is what it answers to an offer of infinity. The
                // difference ranks how flexible it is, and an unbounded child ranks last.
                const double largest =
                    along(measure(*arrangement.views[i], offer(infinity), traits, axis));
                flexibility[i] = std::isinf(largest) ? infinity : largest - smallest;
            }
            // A stable sort keeps children of equal flexibility in source order.
            std::stable_sort(others.begin(), others.end(), [&](std::size_t a, std::size_t b) {
                return flexibility[a] < flexibility[b];
            });
            const double available = std::max(0.0, *along(proposal) - spacing);
            double remaining = std::max(0.0, available - reserved);
            // Each child in turn is offered an even share of what is left, and its answer is taken
            // off. With 300 available, a text that takes at most 60 and a colour that takes
            // anything, the text goes first: offered 150, it takes 60, and the colour is then
            // offered 240.
            const auto share = [&](const std::vector<std::size_t>& group) {
                std::size_t left = group.size();
                for (const std::size_t i : group) {
                    const double offered =
                        std::isinf(remaining) ? remaining : remaining / static_cast<double>(left);
                    arrangement.proposals[i] = offer(offered);
                    arrangement.sizes[i] =
                        measure(*arrangement.views[i], arrangement.proposals[i], traits, axis);
                    // When the offer is infinite, every child is offered infinity and nothing is
                    // taken off.
                    if (!std::isinf(remaining)) {
                        remaining = std::max(0.0, remaining - along(arrangement.sizes[i]));
                    }
                    --left;
                }
            };
            share(others);
            // Spacers get back the minimum set aside for them, plus what the others left. Two
            // spacers with 40 left and 16 reserved share 56, so the first is offered 28.
            remaining += reserved;
            share(spacers);
        }

        // Children that take more than their share make the stack longer than its offer.
        double total = spacing;
        double thickest = 0;
        for (const Size& size : arrangement.sizes) {
            total += along(size);
            thickest = std::max(thickest, across(size));
        }
        arrangement.size = horizontal ? Size{total, thickest} : Size{thickest, total};
        return arrangement;
    }

    // Mirrors `measureLayer` layer for layer. It records what modifiers[layer - 1] did and returns
    // its outer frame, at canvas position (x, y).
    Rect placeLayer(LaidOutView& out, const View& view, std::size_t layer, Proposal proposal,
                    double x, double y, const Environment& environment, Axis axis) {
        if (layer == 0) {
            // The same question that measuring asked, so the size comes from the memo.
            const Size size = measureContent(view, proposal, traitsOf(environment), axis);
            const Rect frame{x, y, size.width, size.height};
            out.contentFrame = frame;
            placeContent(out, view, frame, proposal, environment);
            return frame;
        }
        const Modifier& modifier = view.modifiers()[layer - 1];
        const Modifier::Kind kind = modifier.kind();
        LaidOutView::Layer& record = out.layers[layer - 1];
        record.modifier = modifier;

        Rect inner;
        Rect outer;
        if (isTextAttribute(kind) && layer - 1 < textAttributeCount(view.node())) {
            // The frames are the same, since the text applied this attribute at its content.
            inner = placeLayer(out, view, layer - 1, proposal, x, y, environment, axis);
            outer = inner;
        } else if (isEnvironmentModifier(kind)) {
            Environment innerEnvironment = environment;
            applyEnvironment(modifier, innerEnvironment);
            inner = placeLayer(out, view, layer - 1, proposal, x, y, innerEnvironment, axis);
            outer = inner;
        } else if (const auto* padding = modifier.get<Modifier::Padding>()) {
            const EdgeInsets insets = insetsOf(*padding);
            const Size size = measureLayer(view, layer, proposal, traitsOf(environment), axis);
            const Proposal offered{reduced(proposal.width, insets.leading + insets.trailing),
                                   reduced(proposal.height, insets.top + insets.bottom)};
            // The content starts inside the insets, and the padded layer keeps the size measured
            // for it.
            inner = placeLayer(out, view, layer - 1, offered, x + insets.leading, y + insets.top,
                               environment, axis);
            outer = {x, y, size.width, size.height};
        } else if (const auto* frame = modifier.get<Modifier::Frame>()) {
            const TextTraits traits = traitsOf(environment);
            const Size size = measureLayer(view, layer, proposal, traits, axis);
            const Proposal offered = frameChildProposal(*frame, proposal);
            const Size child = measureLayer(view, layer - 1, offered, traits, axis);
            outer = {x, y, size.width, size.height};
            // A frame 100 wide holding a child 40 wide, centred, puts the child 30 points in.
            const auto [childX, childY] = aligned(outer, child, frame->alignment);
            inner = placeLayer(out, view, layer - 1, offered, childX, childY, environment, axis);
        } else if (const auto* offset = modifier.get<Modifier::Offset>()) {
            // Only the content moves. The outer frame stays where it was, so an offset changes no
            // room in the parent.
            inner = placeLayer(out, view, layer - 1, proposal, x + offset->x, y + offset->y,
                               environment, axis);
            outer = {x, y, inner.width, inner.height};
        } else if (const auto* aspect = modifier.get<Modifier::AspectRatio>()) {
            const Proposal offered =
                aspectChildProposal(view, layer, *aspect, proposal, traitsOf(environment), axis);
            inner = placeLayer(out, view, layer - 1, offered, x, y, environment, axis);
            outer = inner;
        } else if (const auto* ignores = modifier.get<Modifier::IgnoresSafeArea>()) {
            const Size size = measureLayer(view, layer, proposal, traitsOf(environment), axis);
            outer = {x, y, size.width, size.height};
            // The outer frame keeps the measured size either way.
            const Rect region = reachIntoUnsafeAreas(outer, ignores->edges);
            if (region == outer) {
                inner = placeLayer(out, view, layer - 1, proposal, x, y, environment, axis);
            } else {
                // Where the region reaches beyond the outer frame, the content is offered the
                // region's size and placed at its origin, so the inner frame can be larger than
                // the outer.
                inner = placeLayer(out, view, layer - 1, Proposal{region.width, region.height},
                                   region.x, region.y, environment, axis);
            }
        } else {
            // The remaining modifiers take no room, so the inner and outer frames are the same.
            inner = placeLayer(out, view, layer - 1, proposal, x, y, environment, axis);
            outer = inner;
            if (const auto* background = modifier.get<Modifier::Background>()) {
                // Ignoring the safe area widens only where the background is painted, not the
                // view's own frame.
                record.painted = background->safeArea == SafeArea::ignore
                                     ? reachIntoUnsafeAreas(inner, Edge::all)
                                     : inner;
                if (const auto* color = std::get_if<Color>(&background->content)) {
                    record.color = color->resolve();
                } else {
                    const View& behind = std::get<View>(background->content);
                    const Rect& room = record.painted;
                    // A background view is offered the whole painted rectangle and aligned in it
                    // by the background's alignment.
                    const Proposal offered{room.width, room.height};
                    const Size size = measure(behind, offered, traitsOf(environment), Axis::none);
                    const auto [behindX, behindY] = aligned(room, size, background->alignment);
                    record.background.push_back(
                        place(behind, offered, behindX, behindY, environment, Axis::none));
                }
            } else if (const auto* shadow = modifier.get<Modifier::Shadow>()) {
                record.color = shadow->color.resolve();
            } else if (const auto* container = modifier.get<Modifier::ContainerBackground>()) {
                record.color = container->style.resolve();
            }
        }
        record.inner = inner;
        record.outer = outer;
        return outer;
    }

    void placeContent(LaidOutView& out, const View& view, const Rect& frame, Proposal proposal,
                      const Environment& environment) {
        const ViewNode& node = view.node();
        switch (node.kind) {
            case ViewKind::empty:
            case ViewKind::spacer:
                return;
            case ViewKind::hstack:
            case ViewKind::vstack: {
                // Arranged again with the traits used while measuring, so each child measure is
                // answered from the memo.
                const Arrangement arrangement = arrange(node, proposal, traitsOf(environment));
                const bool horizontal = node.kind == ViewKind::hstack;
                double cursor = horizontal ? frame.x : frame.y;
                out.children.reserve(arrangement.views.size());
                for (std::size_t i = 0; i < arrangement.views.size(); ++i) {
                    const Size size = arrangement.sizes[i];
                    double childX = cursor;
                    double childY = cursor;
                    if (horizontal) {
                        childY = frame.y +
                                 offsetFor(node.alignment.vertical, frame.height - size.height);
                        cursor += size.width + arrangement.spacing;
                    } else {
                        childX = frame.x +
                                 offsetFor(node.alignment.horizontal, frame.width - size.width);
                        cursor += size.height + arrangement.spacing;
                    }
                    // Each child is placed with the proposal and axis it was measured under, so it
                    // lands at the size the arrangement counted.
                    out.children.push_back(place(*arrangement.views[i], arrangement.proposals[i],
                                                 childX, childY, environment,
                                                 horizontal ? Axis::horizontal : Axis::vertical));
                }
                return;
            }
            case ViewKind::zstack: {
                const TextTraits traits = traitsOf(environment);
                out.children.reserve(node.children.size());
                for (const View& child : node.children) {
                    if (!takesRoom(child)) {
                        continue;
                    }
                    const Size size = measure(child, proposal, traits, Axis::none);
                    // Every child is offered the stack's proposal and aligned within the stack's
                    // frame by the stack's alignment.
                    const auto [childX, childY] = aligned(frame, size, node.alignment);
                    out.children.push_back(
                        place(child, proposal, childX, childY, environment, Axis::none));
                }
                return;
            }
            case ViewKind::text: {
                const TextFont font = resolveFont(node, traitsOf(environment));
                // Resolved before the fit: an asset colour's lookup is the caller's code, and the
                // fit is only valid until the measurer's next call.
                const ColorValue color = resolveColor(node, environment).resolve();
                const std::string_view string = textOf(node);
                const TextMeasurer::Fit& fit =
                    measurer_.fit(string, font.size, font.weight, environment.lineLimit,
                                  environment.minimumScaleFactor, proposal.width, proposal.height);
                out.text = LaidOutView::Text{std::string(string), fit.fontSize,  font.weight, color,
                                             fit.truncated,       fit.lineCount, fit.setting};
                // The alignment comes from the environment, not from the fit.
                out.text->setting.alignment = environment.multilineTextAlignment;
                return;
            }
            case ViewKind::color:
                // A colour view with no colour fills with clear black.
                out.fill = node.color ? node.color->resolve() : ColorValue{0, 0, 0, 0};
                return;
            case ViewKind::rectangle:
            case ViewKind::roundedRectangle:
            case ViewKind::circle:
            case ViewKind::capsule:
                // A stroked shape keeps `fill` empty, and an unstroked one without its own fill
                // takes the foreground colour.
                if (node.stroke) {
                    out.strokeColor = node.stroke->color.resolve();
                    out.strokeWidth = node.stroke->lineWidth;
                } else {
                    out.fill = node.shapeFill ? node.shapeFill->resolve()
                                              : environment.foregroundColor.resolve();
                }
                return;
            case ViewKind::divider:
                out.fill = Color::separator().resolve();
                return;
            case ViewKind::image:
                out.image = node.image;
                // The foreground colour is the image's tint.
                out.fill = environment.foregroundColor.resolve();
                return;
            case ViewKind::geometryReader: {
                if (!node.geometryContent) {
                    return;
                }
                // The reader shows its size, its frame and how far the unsafe areas reach past it.
                const GeometryProxy proxy{frame.size(), frame, unsafeInsetsAt(frame)};
                // Kept for the whole pass: sizes are remembered by node.
                const View& content = made_.emplace_back(node.geometryContent(proxy));
                const Proposal offered{frame.width, frame.height};
                out.children.push_back(
                    place(content, offered, frame.x, frame.y, environment, Axis::none));
                return;
            }
            case ViewKind::component:
                return;
            case ViewKind::scrollView: {
                if (node.children.empty()) {
                    return;
                }
                const bool vertical = node.scrolling.axis == ViewNode::Scrolling::Axis::vertical;
                const Proposal offered = scrollContentProposal(node, {frame.width, frame.height});
                const Size content =
                    measure(node.children.front(), offered, traitsOf(environment), Axis::none);
                const double room =
                    vertical ? content.height - frame.height : content.width - frame.width;
                // The offset is clamped into the scrollable room. Content 900 tall in a frame 600
                // tall has room 300, so an offset of 450 scrolls 300; content that fits has room
                // 0.
                const double offset = std::clamp(node.scrolling.offset, 0.0, std::max(0.0, room));
                // Across its axis the content is centred: content 300 wide in a vertical scroll
                // view 320 wide starts 10 points in. Along the axis it is moved back by the
                // offset.
                const double x =
                    vertical ? frame.x + (frame.width - content.width) / 2 : frame.x - offset;
                const double y =
                    vertical ? frame.y - offset : frame.y + (frame.height - content.height) / 2;
                out.children.push_back(
                    place(node.children.front(), offered, x, y, environment, Axis::none));
                if (node.scrolling.geometry) {
                    *node.scrolling.geometry = {frame.size(), content};
                }
                return;
            }
            case ViewKind::pagedView: {
                const Proposal offered{frame.width, frame.height};
                const TextTraits traits = traitsOf(environment);
                out.children.reserve(node.children.size());
                for (std::size_t i = 0; i < node.children.size(); ++i) {
                    const View& page = node.children[i];
                    const Size size = measure(page, offered, traits, Axis::none);
                    // Each page is shifted by whole frame widths from the current page, and `pull`
                    // shifts all of them alike. At width 300 and page 1, page 0 sits at -300, page
                    // 1 at 0 and page 2 at 300.
                    const double shift =
                        (static_cast<double>(i) - node.scrolling.page) * frame.width +
                        node.scrolling.pull;
                    const auto [x, y] = aligned(frame, size, Alignment::center);
                    out.children.push_back(
                        place(page, offered, x + shift, y, environment, Axis::none));
                }
                return;
            }
            case ViewKind::linearGradient:
                // Without a gradient there are no stops, though the start and end points are still
                // copied.
                if (node.gradient) {
                    for (const Gradient::Stop& stop : node.gradient->stops()) {
                        out.gradientStops.push_back({stop.location, stop.color.resolve()});
                    }
                }
                out.startPoint = node.startPoint;
                out.endPoint = node.endPoint;
                return;
        }
    }

    Size imageSize(const ViewNode& node, Proposal proposal, const TextTraits& traits) const {
        // A symbol's natural size follows the inherited font size. Without content the image is 0
        // × 0.
        const Size natural = node.image ? node.image->naturalSize(traits.font.size) : Size{0, 0};
        if (!node.resizable) {
            return natural;
        }
        // A resizable image takes what it is offered; a dimension not offered is its own.
        auto length = [](std::optional<double> offered, double own) {
            // An infinite offer counts as not offered.
            return offered && std::isfinite(*offered) ? *offered : own;
        };
        return {length(proposal.width, natural.width), length(proposal.height, natural.height)};
    }

    // What a scroll view offers its content: its own length across its axis, and along it as much
    // as the content likes.
    static Proposal scrollContentProposal(const ViewNode& node, Proposal proposal) {
        return node.scrolling.axis == ViewNode::Scrolling::Axis::vertical
                   ? Proposal{proposal.width, std::nullopt}
                   : Proposal{std::nullopt, proposal.height};
    }

    Size scrollContentSize(const ViewNode& node, Proposal proposal, const TextTraits& traits) {
        // Only the first child is measured, as the content.
        if (node.children.empty()) {
            return {};
        }
        return measure(node.children.front(), scrollContentProposal(node, proposal), traits,
                       Axis::none);
    }

    Proposal aspectChildProposal(const View& view, std::size_t layer,
                                 const Modifier::AspectRatio& aspect, Proposal proposal,
                                 const TextTraits& traits, Axis axis) {
        // The ideal size is asked with nothing offered. It gives the ratio when the modifier sets
        // none, width over height: 200 × 100 gives 2, and a zero height gives 1.
        const Size ideal = measureLayer(view, layer - 1, Proposal{}, traits, axis);
        const double ratio =
            aspect.ratio.value_or(ideal.height > 0 ? ideal.width / ideal.height : 1.0);
        return aspectProposal(ratio, aspect.contentMode, proposal, ideal);
    }

    // `rect`, reaching out to the canvas's edges at each of `edges` where an unsafe area lies
    // beyond it.
    Rect reachIntoUnsafeAreas(const Rect& rect, Edge edges) const {
        const EdgeInsets unsafe = unsafeInsetsAt(rect);
        auto reaches = [edges](Edge edge, double inset) {
            return contains(edges, edge) && inset > 0;
        };
        // Each edge asked for that has an unsafe area beyond it reaches the canvas edge. On a
        // canvas from y 0 with a safe top at 40, a rectangle starting at 40 reaches up to 0.
        const double minX = reaches(Edge::leading, unsafe.leading) ? canvas_.minX() : rect.minX();
        const double minY = reaches(Edge::top, unsafe.top) ? canvas_.minY() : rect.minY();
        const double maxX = reaches(Edge::trailing, unsafe.trailing) ? canvas_.maxX() : rect.maxX();
        const double maxY = reaches(Edge::bottom, unsafe.bottom) ? canvas_.maxY() : rect.maxY();
        return {minX, minY, maxX - minX, maxY - minY};
    }

    // How far the unsafe areas reach beyond the edges of `rect` that touch the safe area.
    EdgeInsets unsafeInsetsAt(const Rect& rect) const {
        // An edge touches the safe area when it lies within half a point inside it. Its inset is
        // then the distance to the canvas edge, so a rectangle starting at y 40.3 under a safe top
        // at 40 has a top inset of 40.3.
        constexpr double kTouch = 0.5;
        EdgeInsets insets;
        if (rect.minY() <= safe_.minY() + kTouch) {
            insets.top = std::max(0.0, rect.minY() - canvas_.minY());
        }
        if (rect.maxY() >= safe_.maxY() - kTouch) {
            insets.bottom = std::max(0.0, canvas_.maxY() - rect.maxY());
        }
        if (rect.minX() <= safe_.minX() + kTouch) {
            insets.leading = std::max(0.0, rect.minX() - canvas_.minX());
        }
        if (rect.maxX() >= safe_.maxX() - kTouch) {
            insets.trailing = std::max(0.0, canvas_.maxX() - rect.maxX());
        }
        return insets;
    }

    // What a shape answers when asked for its ideal size.
    static constexpr double kIdealShapeLength = 10;

    TextMeasurer& measurer_;
    Rect canvas_;
    Rect safe_;
    double displayScale_;
    // Views that geometry readers made in this pass.
    std::deque<View> made_;
    // Every size answered in this pass, by node, layer, proposal, traits and axis.
    std::unordered_map<SizeKey, Size, SizeKeyHash> sizes_;
    // Texts looked up by key, by node.
    std::unordered_map<const ViewNode*, std::string> localized_;
};

}  // namespace

LaidOutView layoutView(const View& view, Size canvas, const Environment& environment) {
    const EdgeInsets& insets = environment.safeAreaInsets;
    const Rect whole{0, 0, canvas.width, canvas.height};
    // The safe rectangle is the canvas less the insets, its size kept from going below zero.
    const Rect safe{insets.leading, insets.top,
                    std::max(0.0, canvas.width - insets.leading - insets.trailing),
                    std::max(0.0, canvas.height - insets.top - insets.bottom)};
    Engine engine(whole, safe, environment.displayScale);
    const Proposal proposal{safe.width, safe.height};
    // Measured with the traits only; the full environment, colours included, goes to `place`.
    const Size size = engine.measure(view, proposal, traitsOf(environment), Axis::none);
    // The root is centred in the safe area. On a 400 × 800 canvas with insets of 40 at the top and
    // 20 at the bottom, the safe area is 400 × 740 from y 40, and a root of 200 × 100 lands at
    // (100, 360).
    return engine.place(view, proposal, safe.x + (safe.width - size.width) / 2,
                        safe.y + (safe.height - size.height) / 2, environment, Axis::none);
}

}  // namespace platform::ui
