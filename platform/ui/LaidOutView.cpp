/*
 * Operations on a laid-out tree: shifting it, asking whether a scroll view has anything to scroll,
 * and a depth-first walk that the searches build on. The walk visits a view, then the background
 * views of its layers, then its children, so each search returns the first hit in that order. The
 * pointers the searches return point into this tree.
 */
#include "platform/ui/LaidOutView.h"

#include "platform/ui/ViewNode.h"

namespace platform::ui {

void LaidOutView::offsetBy(double dx, double dy) {
    // Every rectangle moves, each layer's painted one included, and background views and children
    // move recursively.
    auto move = [dx, dy](Rect& rect) {
        rect.x += dx;
        rect.y += dy;
    };
    move(contentFrame);
    move(frame);
    for (Layer& layer : layers) {
        move(layer.inner);
        move(layer.outer);
        move(layer.painted);
        for (LaidOutView& behind : layer.background) {
            behind.offsetBy(dx, dy);
        }
    }
    for (LaidOutView& child : children) {
        child.offsetBy(dx, dy);
    }
}

bool LaidOutView::contentFits() const {
    if (kind != ViewKind::scrollView) {
        return false;
    }
    if (children.empty()) {
        return true;
    }
    // Half a point of slack: a list that fits but for rounding scrolls nothing.
    constexpr double kTolerance = 0.5;
    // Only the first child is the scrolled content. For example, content 300.4 tall in a vertical
    // scroll view 300 tall still fits.
    const Rect& content = children.front().frame;
    return view.node().scrolling.axis == ViewNode::Scrolling::Axis::vertical
               ? content.height <= contentFrame.height + kTolerance
               : content.width <= contentFrame.width + kTolerance;
}

void LaidOutView::walk(const std::function<void(const LaidOutView&)>& visit) const {
    visit(*this);
    for (const Layer& layer : layers) {
        for (const LaidOutView& background : layer.background) {
            background.walk(visit);
        }
    }
    for (const LaidOutView& child : children) {
        child.walk(visit);
    }
}

std::vector<const LaidOutView*> LaidOutView::findAll(
    const std::function<bool(const LaidOutView&)>& matches) const {
    std::vector<const LaidOutView*> found;
    walk([&](const LaidOutView& view) {
        if (matches(view)) {
            found.push_back(&view);
        }
    });
    return found;
}

const LaidOutView* LaidOutView::findText(std::string_view string) const {
    const auto found = findAll(
        [string](const LaidOutView& view) { return view.text && view.text->string == string; });
    // Every match is collected, and the first in walk order is returned.
    return found.empty() ? nullptr : found.front();
}

const LaidOutView* LaidOutView::findIdentifier(std::string_view identifier) const {
    const auto found = findAll([identifier](const LaidOutView& view) {
        for (const Layer& layer : view.layers) {
            // The identifier may sit on any of the view's layers.
            const auto* id = layer.modifier.get<Modifier::TestIdentifier>();
            if (id != nullptr && id->identifier == identifier) {
                return true;
            }
        }
        return false;
    });
    return found.empty() ? nullptr : found.front();
}

std::vector<const LaidOutView::Layer*> LaidOutView::layersOf(Modifier::Kind kind) const {
    std::vector<const Layer*> found;
    for (const Layer& layer : layers) {
        if (layer.modifier.kind() == kind) {
            found.push_back(&layer);
        }
    }
    return found;
}

std::optional<ColorValue> LaidOutView::containerBackground(
    ContainerBackgroundPlacement placement) const {
    std::optional<ColorValue> found;
    // Outer views first, and within a view its outermost modifier first.
    walk([&](const LaidOutView& view) {
        // Starts from the last layer, the outermost. Once one matches, `!found` ends this loop and
        // keeps the loops of every later view from running.
        for (auto layer = view.layers.rbegin(); layer != view.layers.rend() && !found; ++layer) {
            const auto* container = layer->modifier.get<Modifier::ContainerBackground>();
            if (container != nullptr && container->placement == placement) {
                found = layer->color;
            }
        }
    });
    return found;
}

}  // namespace platform::ui
