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

// A background or overlay modifier's views, with what holds at its layer: the modifiers inside it
// (clips, turns, an opacity) do not reach them.
struct LaidOn {
    const std::vector<LaidOutView>* views = nullptr;
    Inherited inherited;
    bool inFront = false;
};

bool collect(const LaidOutView& view, Point canvasPoint, Inherited inherited,
             std::vector<GestureTarget>& path);

// The path through the front-most of `views` with a gesture at the point, after `own`.
bool collectAmong(const std::vector<LaidOutView>& views, Point canvasPoint,
                  const Inherited& inherited, std::vector<GestureTarget>& own,
                  std::vector<GestureTarget>& path) {
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        std::vector<GestureTarget> inner;
        if (collect(*view, canvasPoint, inherited, inner)) {
            path = std::move(own);
            path.insert(path.end(), inner.begin(), inner.end());
            return true;
        }
    }
    return false;
}

// The path of gestures to the front-most view with one at `point`; false when there is none. Front
// to back: the overlays (the outermost first), the children, the backgrounds (the innermost first).
bool collect(const LaidOutView& view, Point canvasPoint, Inherited inherited,
             std::vector<GestureTarget>& path) {
    // What is leaving the tree takes no input.
    if (view.leaving || drawsNothing(view, view.layers.size())) {
        return false;
    }
    // Nothing inside an opacity of 0 takes input; what is laid on outside it still may.
    const bool shows = !drawsNothing(view);
    std::vector<GestureTarget> own;
    std::vector<LaidOn> laidOn;
    // Modifiers apply from the outermost in.
    for (std::size_t i = view.layers.size(); i-- > 0;) {
        const LaidOutView::Layer& layer = view.layers[i];
        const Modifier& modifier = layer.modifier;
        if (const auto* opacity = modifier.get<Modifier::Opacity>();
            opacity && opacity->amount <= 0) {
            break;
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
        if (const auto* background = modifier.get<Modifier::Background>();
            background && !layer.background.empty()) {
            laidOn.push_back({&layer.background, inherited, background->inFront});
        }
        const auto kind = gestureKind(modifier);
        if (!kind || !shows || inherited.disabled ||
            (kind == GestureTarget::Kind::drag && view.contentFits())) {
            continue;
        }
        const Point local = inherited.toLocal.apply(canvasPoint);
        const bool clippedAway = inherited.clip && !inside(*inherited.clip, local);
        if (inside(layer.inner, local) && !clippedAway) {
            GestureTarget target{
                *kind,  modifier, layer.inner, inherited.toLocal, view.view.node().identity,
                nullptr};
            if (view.kind == ViewKind::scrollView && kind == GestureTarget::Kind::drag) {
                target.onWheel = view.view.node().scrolling.onWheel;
            }
            own.push_back(std::move(target));
        }
    }
    for (const LaidOn& overlay : laidOn) {
        if (overlay.inFront &&
            collectAmong(*overlay.views, canvasPoint, overlay.inherited, own, path)) {
            return true;
        }
    }
    const Point local = inherited.toLocal.apply(canvasPoint);
    if (!shows || (inherited.clip && !inside(*inherited.clip, local))) {
        // What is clipped away takes nothing, not even the gestures around it.
        own.clear();
    } else {
        const bool scrolls = view.kind == ViewKind::scrollView || view.kind == ViewKind::pagedView;
        if (scrolls) {
            // What scrolled out of its frame cannot be touched.
            inherited.clip = intersect(inherited.clip, view.contentFrame);
        }
        if ((!scrolls || inside(*inherited.clip, local)) &&
            collectAmong(view.children, canvasPoint, inherited, own, path)) {
            return true;
        }
    }
    for (auto background = laidOn.rbegin(); background != laidOn.rend(); ++background) {
        if (!background->inFront &&
            collectAmong(*background->views, canvasPoint, background->inherited, own, path)) {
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
    if (search.found || view.leaving || drawsNothing(view, view.layers.size())) {
        return;
    }
    const bool shows = !drawsNothing(view);
    // The background and overlay views that show, each with the clip at its layer.
    std::vector<std::pair<const LaidOutView*, Inherited>> laidOn;
    for (std::size_t i = view.layers.size(); i-- > 0;) {
        const LaidOutView::Layer& layer = view.layers[i];
        if (const auto* opacity = layer.modifier.get<Modifier::Opacity>();
            opacity && opacity->amount <= 0) {
            break;
        }
        if (layer.modifier.kind() == Modifier::Kind::clipShape) {
            inherited.clip = intersect(inherited.clip, layer.inner);
        }
        for (const LaidOutView& behind : layer.background) {
            laidOn.emplace_back(&behind, inherited);
        }
    }
    if (shows && view.text && view.text->string == search.text) {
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
    // The innermost modifier's first.
    for (auto behind = laidOn.rbegin(); behind != laidOn.rend(); ++behind) {
        findText(*behind->first, behind->second, search);
    }
    if (!shows) {
        return;
    }
    if (view.kind == ViewKind::scrollView || view.kind == ViewKind::pagedView) {
        inherited.clip = intersect(inherited.clip, view.contentFrame);
    }
    for (const LaidOutView& child : view.children) {
        findText(child, inherited, search);
    }
}

}  // namespace

bool drawsNothing(const LaidOutView& view, std::size_t fromLayer) {
    if (view.presentationOpacity <= 0) {
        return true;
    }
    for (std::size_t i = fromLayer; i < view.layers.size(); ++i) {
        if (const auto* opacity = view.layers[i].modifier.get<Modifier::Opacity>();
            opacity && opacity->amount <= 0) {
            return true;
        }
    }
    return false;
}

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

std::optional<Point> centreOfText(const LaidOutView& root, std::string_view text,
                                  const Rect& canvas) {
    TextSearch search{text, canvas, std::nullopt};
    findText(root, Inherited{}, search);
    return search.found;
}

}  // namespace platform::ui
