#pragma once

// The immutable node a view shares: its kind, what that kind holds, and its modifiers in the order
// they were applied. Built once by the view functions, then only read, from any thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/Alignment.h"
#include "platform/ui/Color.h"
#include "platform/ui/GeometryProxy.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/ImageContent.h"
#include "platform/ui/LocalizedKey.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/Modifier.h"
#include "platform/ui/Shape.h"
#include "platform/ui/UnitPoint.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewKind.h"

namespace platform::ui {

class Component;

struct ViewNode {
    ViewKind kind = ViewKind::empty;

    // Stacks.
    std::vector<View> children;
    Alignment alignment = Alignment::center;
    std::optional<double> spacing;

    // Spacer.
    std::optional<double> minLength;

    // Text: verbatim, or a key with its arguments and the function that looks it up.
    std::variant<std::string, LocalizedKey> text;
    Localizer localizer;

    // Colour view.
    std::optional<Color> color;

    // Shapes: the outline; a fill of its own in place of the foreground colour, or a stroke of
    // the outline alone.
    Shape shape;
    std::optional<Color> shapeFill;
    struct Stroke {
        Color color;
        double lineWidth = 1;
    };
    std::optional<Stroke> stroke;

    // Image: what it shows; its name (a symbol's or a bundle image's), for trees and tests.
    std::shared_ptr<const ImageContent> image;
    std::string imageName;
    bool systemSymbol = false;
    bool resizable = false;

    // Geometry reader: the content it makes from the room it is given.
    std::function<View(const GeometryProxy&)> geometryContent;

    // Scroll view and paged view: what they show and where; layout tells a scroll view's
    // `geometry` the sizes it found, for its wheel and drag to keep within the ends.
    struct Scrolling {
        enum class Axis { vertical, horizontal };
        struct Geometry {
            Size viewport;
            Size content;
        };
        Axis axis = Axis::vertical;
        // How far the content is moved, in points; layout keeps it between the ends.
        double offset = 0;
        // The page shown, and how far the finger has pulled the pages sideways.
        int page = 0;
        double pull = 0;
        bool showsIndicator = false;
        std::shared_ptr<Geometry> geometry;
        // A wheel's turn in points, down and to the trailing side.
        std::function<void(double dx, double dy)> onWheel;
    };
    Scrolling scrolling;

    // Component: the value whose body stands for the view.
    std::shared_ptr<const Component> component;

    // Where the view sits in its tree, given by the view graph: the same for the same view from
    // one resolution of the tree to the next. Empty for a tree that was not resolved.
    std::string identity;

    // Linear gradient.
    std::optional<Gradient> gradient;
    UnitPoint startPoint;
    UnitPoint endPoint;

    std::vector<Modifier> modifiers;

    const std::string* verbatim() const { return std::get_if<std::string>(&text); }
    const LocalizedKey* localizedKey() const { return std::get_if<LocalizedKey>(&text); }
};

}  // namespace platform::ui
