#pragma once

// A view after layout: where it and each of its modifiers landed, in points from the canvas's top
// leading corner, with its texts looked up and its colours resolved, ready to draw. A value made by
// `layoutView`; once made it is only read, from any thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/ColorValue.h"
#include "platform/ui/ContainerBackgroundPlacement.h"
#include "platform/ui/ImageContent.h"
#include "platform/ui/Modifier.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextSetting.h"
#include "platform/ui/UnitPoint.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewKind.h"

namespace platform::ui {

struct LaidOutView {
    // One per modifier of the view, in the view's order.
    struct Layer {
        Modifier modifier;
        // The frame of the view the modifier was applied to, and the frame it gave.
        Rect inner;
        Rect outer;
        // Where a background is painted: `inner`, reaching into the unsafe areas where asked.
        Rect painted;
        // A background's or a shadow's colour.
        std::optional<ColorValue> color;
        // A background view, laid out in `inner`.
        std::vector<LaidOutView> background;
    };

    struct Text {
        // As shown: looked up and formatted.
        std::string string;
        // The size it is drawn at, after any shrinking.
        double fontSize = 0;
        FontWeight weight = FontWeight::regular;
        ColorValue color;
        // Ends in an ellipsis.
        bool truncated = false;
        int lineCount = 0;
        TextSetting setting;
    };

    struct GradientStop {
        double location = 0;
        ColorValue color;
    };

    View view;
    ViewKind kind = ViewKind::empty;
    // The node's own frame, inside all its modifiers.
    Rect contentFrame;
    // The frame after every modifier: the room it takes in its parent.
    Rect frame;
    std::vector<Layer> layers;
    std::vector<LaidOutView> children;

    std::optional<Text> text;
    // A colour view's colour; a shape's fill (none when only its outline is drawn); an image's
    // tint; a divider's colour.
    std::optional<ColorValue> fill;
    // A stroked shape's outline.
    std::optional<ColorValue> strokeColor;
    double strokeWidth = 0;
    // An image's content.
    std::shared_ptr<const ImageContent> image;

    // While it comes or goes with a transition: how much of it shows, on top of its own opacity;
    // and whether it is leaving, when it takes no input.
    double presentationOpacity = 1;
    bool leaving = false;
    std::vector<GradientStop> gradientStops;
    UnitPoint startPoint;
    UnitPoint endPoint;

    // Moves the view and everything in it by (dx, dy) points.
    void offsetBy(double dx, double dy);
    // A scroll view whose content, as laid out, fits in its frame along its axis: it has nothing
    // to scroll. Every other view answers false.
    bool contentFits() const;

    // This view, then its background views in order, then each child's walk.
    void walk(const std::function<void(const LaidOutView&)>& visit) const;
    std::vector<const LaidOutView*> findAll(
        const std::function<bool(const LaidOutView&)>& matches) const;
    // The first text showing exactly `string`; none when no text shows it.
    const LaidOutView* findText(std::string_view string) const;
    // The first view with that test identifier; none when no view has it.
    const LaidOutView* findIdentifier(std::string_view identifier) const;
    // The layers of that modifier kind, innermost first.
    std::vector<const Layer*> layersOf(Modifier::Kind kind) const;
    // The colour of the outermost container background of that placement (the first in the walk,
    // a view's outer modifiers before its inner ones); none when the tree sets none.
    std::optional<ColorValue> containerBackground(ContainerBackgroundPlacement placement) const;
};

}  // namespace platform::ui
