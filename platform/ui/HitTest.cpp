#include "platform/ui/HitTest.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/ViewNode.h"

namespace platform::ui {

namespace {

struct Inherited {
    bool disabled = false;
    // The clip so far, in the current coordinates; none for the whole plane.
    std::optional<Rect> clip;
    PointTransform toLocal;
};

bool inside(const Rect& rect, Point point) {
    return point.x >= rect.minX() && point.x <= rect.maxX() && point.y >= rect.minY() &&
           point.y <= rect.maxY();
}

std::optional<Rect> intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) {
        return b;
    }
    const double minX = std::max(a->minX(), b.minX());
    const double minY = std::max(a->minY(), b.minY());
    const double maxX = std::min(a->maxX(), b.maxX());
    const double maxY = std::min(a->maxY(), b.maxY());
    return Rect{minX, minY, std::max(0.0, maxX - minX), std::max(0.0, maxY - minY)};
}

std::optional<GestureTarget::Kind> gestureKind(const Modifier& modifier) {
    switch (modifier.kind()) {
        case Modifier::Kind::tapGesture:
            return GestureTarget::Kind::tap;
        case Modifier::Kind::buttonAction:
            return GestureTarget::Kind::button;
        case Modifier::Kind::dragGesture:
            return GestureTarget::Kind::drag;
        default:
            return std::nullopt;
    }
}

// A scroll view whose content fits along its axis has nothing to scroll, so its drag and the wheel
// go to the scroll view around it (a short list inside a long page).
bool hasRoomToScroll(const LaidOutView& view) {
    const auto& geometry = view.view.node().scrolling.geometry;
    if (view.kind != ViewKind::scrollView || !geometry) {
        return true;
    }
    constexpr double kTolerance = 0.5;
    return view.view.node().scrolling.axis == ViewNode::Scrolling::Axis::vertical
               ? geometry->content.height > geometry->viewport.height + kTolerance
               : geometry->content.width > geometry->viewport.width + kTolerance;
}

// The path of gestures to the front-most view with one at `point`; false when there is none.
bool collect(const LaidOutView& view, Point canvasPoint, Inherited inherited,
             std::vector<GestureTarget>& path) {
    if (view.leaving || view.presentationOpacity <= 0) {
        return false;
    }
    std::vector<GestureTarget> own;
    // Modifiers apply from the outermost in.
    for (std::size_t i = view.layers.size(); i-- > 0;) {
        const LaidOutView::Layer& layer = view.layers[i];
        const Modifier& modifier = layer.modifier;
        if (const auto* opacity = modifier.get<Modifier::Opacity>();
            opacity && opacity->amount <= 0) {
            return false;
        }
        if (const auto* disabled = modifier.get<Modifier::Disabled>();
            disabled && disabled->disabled) {
            inherited.disabled = true;
        }
        if (modifier.kind() == Modifier::Kind::clipShape) {
            inherited.clip = intersect(inherited.clip, layer.inner);
        }
        if (const auto* rotation = modifier.get<Modifier::RotationEffect>()) {
            const Point anchor{layer.inner.x + rotation->anchor.x * layer.inner.width,
                               layer.inner.y + rotation->anchor.y * layer.inner.height};
            inherited.toLocal =
                PointTransform::undoingRotation(rotation->degrees, anchor).after(inherited.toLocal);
        }
        const auto kind = gestureKind(modifier);
        if (kind == GestureTarget::Kind::drag && !hasRoomToScroll(view)) {
            continue;
        }
        if (kind && !inherited.disabled) {
            const Point local = inherited.toLocal.apply(canvasPoint);
            const bool clippedAway = inherited.clip && !inside(*inherited.clip, local);
            if (inside(layer.inner, local) && !clippedAway) {
                own.push_back(
                    {*kind, modifier, layer.inner, inherited.toLocal, view.view.node().identity});
            }
        }
    }
    const Point local = inherited.toLocal.apply(canvasPoint);
    if (inherited.clip && !inside(*inherited.clip, local)) {
        return false;
    }
    if (view.kind == ViewKind::scrollView || view.kind == ViewKind::pagedView) {
        // What scrolled out of its frame cannot be touched.
        inherited.clip = intersect(inherited.clip, view.contentFrame);
        if (!inside(*inherited.clip, local)) {
            return !own.empty() ? (path = std::move(own), true) : false;
        }
    }
    for (auto child = view.children.rbegin(); child != view.children.rend(); ++child) {
        std::vector<GestureTarget> inner;
        if (collect(*child, canvasPoint, inherited, inner)) {
            path = std::move(own);
            path.insert(path.end(), inner.begin(), inner.end());
            return true;
        }
    }
    if (!own.empty()) {
        path = std::move(own);
        return true;
    }
    return false;
}

struct TextSearch {
    std::string_view text;
    Rect canvas;
    std::optional<Point> found;
};

void findText(const LaidOutView& view, Inherited inherited, TextSearch& search) {
    if (search.found || view.leaving || view.presentationOpacity <= 0) {
        return;
    }
    for (std::size_t i = view.layers.size(); i-- > 0;) {
        const LaidOutView::Layer& layer = view.layers[i];
        if (const auto* opacity = layer.modifier.get<Modifier::Opacity>();
            opacity && opacity->amount <= 0) {
            return;
        }
        if (layer.modifier.kind() == Modifier::Kind::clipShape) {
            inherited.clip = intersect(inherited.clip, layer.inner);
        }
    }
    if (view.text && view.text->string == search.text) {
        Rect visible = view.contentFrame;
        if (inherited.clip) {
            visible = *intersect(inherited.clip, visible);
        }
        visible = *intersect(search.canvas, visible);
        if (visible.width > 0 && visible.height > 0) {
            search.found = Point{visible.midX(), visible.midY()};
            return;
        }
    }
    for (const LaidOutView::Layer& layer : view.layers) {
        for (const LaidOutView& behind : layer.background) {
            findText(behind, inherited, search);
        }
    }
    if (view.kind == ViewKind::scrollView || view.kind == ViewKind::pagedView) {
        inherited.clip = intersect(inherited.clip, view.contentFrame);
    }
    for (const LaidOutView& child : view.children) {
        findText(child, inherited, search);
    }
}

}  // namespace

PointTransform PointTransform::after(const PointTransform& first) const {
    // this ∘ first.
    return {a * first.a + c * first.b,        b * first.a + d * first.b,
            a * first.c + c * first.d,        b * first.c + d * first.d,
            a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
}

PointTransform PointTransform::undoingRotation(double degrees, Point anchor) {
    const double radians = -degrees * std::numbers::pi / 180;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    // Translate the anchor to the origin, turn back, translate back.
    return {cosine,
            sine,
            -sine,
            cosine,
            anchor.x - cosine * anchor.x + sine * anchor.y,
            anchor.y - sine * anchor.x - cosine * anchor.y};
}

bool GestureTarget::contains(Point canvasPoint) const {
    return inside(region, toLocal.apply(canvasPoint));
}

Point GestureTarget::local(Point canvasPoint) const {
    const Point point = toLocal.apply(canvasPoint);
    return {point.x - region.x, point.y - region.y};
}

std::vector<GestureTarget> gesturesAt(const LaidOutView& root, Point point) {
    std::vector<GestureTarget> path;
    collect(root, point, Inherited{}, path);
    return path;
}

std::function<void(double dx, double dy)> wheelTargetAt(const LaidOutView& root, Point point) {
    std::function<void(double, double)> found;
    std::function<void(const LaidOutView&)> visit = [&](const LaidOutView& view) {
        if (view.leaving || view.presentationOpacity <= 0 || !inside(view.frame, point)) {
            return;
        }
        const auto& scrolling = view.view.node().scrolling;
        if (view.kind == ViewKind::scrollView && scrolling.onWheel && hasRoomToScroll(view)) {
            found = scrolling.onWheel;
        }
        for (const LaidOutView& child : view.children) {
            visit(child);
        }
    };
    visit(root);
    return found;
}

std::optional<Point> centreOfText(const LaidOutView& root, std::string_view text,
                                  const Rect& canvas) {
    TextSearch search{text, canvas, std::nullopt};
    findText(root, Inherited{}, search);
    return search.found;
}

}  // namespace platform::ui
