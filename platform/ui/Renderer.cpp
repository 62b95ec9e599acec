#include "platform/ui/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <list>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/AlphaBlur.h"
#include "platform/ui/CairoHandles.h"
#include "platform/ui/HashMix.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ShapePath.h"
#include "platform/ui/TextMeasurer.h"
#include "platform/ui/ViewNode.h"

namespace platform::ui {

namespace {

// Large enough for any widget or screen at any sensible scale; Cairo's own limit is 32767.
constexpr double kLargestSide = 16384;

void setSource(cairo_t* context, const ColorValue& color) {
    cairo_set_source_rgba(context, color.red, color.green, color.blue, color.alpha);
}

struct DeviceBox {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
};

// The device-space box around a user-space rectangle under the context's transform.
DeviceBox deviceBox(cairo_t* context, double x0, double y0, double x1, double y1) {
    double xs[] = {x0, x1, x0, x1};
    double ys[] = {y0, y0, y1, y1};
    DeviceBox box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(context, &xs[i], &ys[i]);
        box.minX = std::min(box.minX, xs[i]);
        box.minY = std::min(box.minY, ys[i]);
        box.maxX = std::max(box.maxX, xs[i]);
        box.maxY = std::max(box.maxY, ys[i]);
    }
    return box;
}

void drawView(cairo_t* context, const LaidOutView& view);

// `rect` with its edges moved to the nearest device pixel, so that two areas that meet at a
// fractional point share one edge and leave no lighter seam; an area that is not empty keeps at
// least one pixel. Left as it is under a rotation.
Rect snapped(cairo_t* context, const Rect& rect) {
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    if (matrix.xy != 0 || matrix.yx != 0 || matrix.xx <= 0 || matrix.yy <= 0) {
        return rect;
    }
    auto snap = [](double from, double to, double scale, double offset) {
        double start = std::round(from * scale + offset);
        double end = std::round(to * scale + offset);
        if (to > from && end <= start) {
            end = start + 1;
        }
        return std::pair{(start - offset) / scale, (end - offset) / scale};
    };
    const auto [x0, x1] = snap(rect.minX(), rect.maxX(), matrix.xx, matrix.x0);
    const auto [y0, y1] = snap(rect.minY(), rect.maxY(), matrix.yy, matrix.y0);
    return {x0, y0, x1 - x0, y1 - y0};
}

void fillRect(cairo_t* context, const Rect& rect, const ColorValue& color) {
    const Rect edge = snapped(context, rect);
    cairo_rectangle(context, edge.x, edge.y, edge.width, edge.height);
    setSource(context, color);
    cairo_fill(context);
}

void appendSnappedShape(cairo_t* context, const Shape& shape, const Rect& frame) {
    appendShapePath(context, shape, snapped(context, frame));
}

void drawText(cairo_t* context, const LaidOutView& view) {
    const LaidOutView::Text& text = *view.text;
    if (text.string.empty()) {
        return;
    }
    PangoContextHandle pango(pango_font_map_create_context(TextMeasurer::fontMap()));
    pango_cairo_update_context(context, pango.get());
    TextMeasurer::configure(pango.get());
    PangoLayoutHandle layout = TextMeasurer::makeLayout(pango.get(), text.setting);
    // Pango lines up the lines of a setting with a width within that width, where the frame is
    // only as wide as the widest line: the layout starts that much further towards the leading
    // edge. A setting without a width lines up within its widest line already.
    double shift = 0;
    if (text.setting.width && std::isfinite(*text.setting.width) &&
        text.setting.alignment != TextAlignment::leading) {
        const double spare = std::max(0.0, *text.setting.width - view.contentFrame.width);
        shift = text.setting.alignment == TextAlignment::center ? spare / 2 : spare;
    }
    cairo_move_to(context, view.contentFrame.x - shift, view.contentFrame.y);
    setSource(context, text.color);
    pango_cairo_show_layout(context, layout.get());
    cairo_new_path(context);
}

void drawGradient(cairo_t* context, const LaidOutView& view) {
    if (view.gradientStops.empty()) {
        return;
    }
    const Rect& frame = view.contentFrame;
    const double startX = frame.x + view.startPoint.x * frame.width;
    const double startY = frame.y + view.startPoint.y * frame.height;
    const double endX = frame.x + view.endPoint.x * frame.width;
    const double endY = frame.y + view.endPoint.y * frame.height;
    cairo_rectangle(context, frame.x, frame.y, frame.width, frame.height);
    if (startX == endX && startY == endY) {
        // A line of no length has no direction: the last colour covers it.
        setSource(context, view.gradientStops.back().color);
        cairo_fill(context);
        return;
    }
    CairoPattern pattern(cairo_pattern_create_linear(startX, startY, endX, endY));
    for (const LaidOutView::GradientStop& stop : view.gradientStops) {
        cairo_pattern_add_color_stop_rgba(pattern.get(), stop.location, stop.color.red,
                                          stop.color.green, stop.color.blue, stop.color.alpha);
    }
    cairo_set_source(context, pattern.get());
    cairo_fill(context);
}

// While a scroll view moves, a thin grey bar at its trailing edge (or bottom) shows which part of
// the content is in view.
void drawScrollIndicator(cairo_t* context, const LaidOutView& view) {
    const auto& scrolling = view.view.node().scrolling;
    if (view.kind != ViewKind::scrollView || !scrolling.showsIndicator || view.contentFits()) {
        return;
    }
    const Rect& frame = view.contentFrame;
    const Rect& content = view.children.front().frame;
    const bool vertical = scrolling.axis == ViewNode::Scrolling::Axis::vertical;
    const double length = vertical ? content.height : content.width;
    const double room = vertical ? frame.height : frame.width;
    constexpr double kThickness = 3;
    constexpr double kInset = 3;
    const double shown = room / length;
    const double start = vertical ? (frame.y - content.y) / length : (frame.x - content.x) / length;
    const double track = room - 2 * kInset;
    const double barLength = std::max(track * shown, 36.0);
    const double barStart =
        kInset + std::clamp(start, 0.0, 1.0) * (track - barLength) / std::max(1e-9, 1 - shown);
    const Rect bar =
        vertical
            ? Rect{frame.maxX() - kInset - kThickness, frame.y + barStart, kThickness, barLength}
            : Rect{frame.x + barStart, frame.maxY() - kInset - kThickness, barLength, kThickness};
    appendShapePath(context, Shape::capsule(), bar);
    cairo_set_source_rgba(context, 0, 0, 0, 0.35);
    cairo_fill(context);
}

void drawContent(cairo_t* context, const LaidOutView& view) {
    const Rect& frame = view.contentFrame;
    switch (view.kind) {
        case ViewKind::empty:
        case ViewKind::spacer:
            return;
        case ViewKind::vstack:
        case ViewKind::hstack:
        case ViewKind::zstack:
            for (const LaidOutView& child : view.children) {
                drawView(context, child);
            }
            return;
        case ViewKind::text:
            drawText(context, view);
            return;
        case ViewKind::color:
        case ViewKind::divider:
            fillRect(context, frame, view.fill.value_or(ColorValue{0, 0, 0, 0}));
            return;
        case ViewKind::rectangle:
        case ViewKind::roundedRectangle:
        case ViewKind::circle:
        case ViewKind::capsule:
            if (view.strokeColor) {
                // The outline is drawn inside the frame, as an inset shape would be.
                const double half = view.strokeWidth / 2;
                const Rect inset{frame.x + half, frame.y + half,
                                 std::max(0.0, frame.width - view.strokeWidth),
                                 std::max(0.0, frame.height - view.strokeWidth)};
                appendShapePath(context, view.view.node().shape, inset);
                setSource(context, *view.strokeColor);
                cairo_set_line_width(context, view.strokeWidth);
                cairo_stroke(context);
                return;
            }
            appendSnappedShape(context, view.view.node().shape, frame);
            setSource(context, view.fill.value_or(ColorValue{0, 0, 0, 0}));
            cairo_fill(context);
            return;
        case ViewKind::linearGradient:
            drawGradient(context, view);
            return;
        case ViewKind::image:
            if (view.image) {
                view.image->draw(context, frame, view.fill.value_or(ColorValue{0, 0, 0, 1}));
            }
            return;
        case ViewKind::geometryReader:
            for (const LaidOutView& child : view.children) {
                drawView(context, child);
            }
            return;
        case ViewKind::component:
            return;
        case ViewKind::scrollView:
        case ViewKind::pagedView: {
            cairo_save(context);
            const Rect clip = snapped(context, frame);
            cairo_rectangle(context, clip.x, clip.y, clip.width, clip.height);
            cairo_clip(context);
            for (const LaidOutView& child : view.children) {
                drawView(context, child);
            }
            cairo_restore(context);
            drawScrollIndicator(context, view);
            return;
        }
    }
}

void drawLayers(cairo_t* context, const LaidOutView& view, std::size_t count);

// Shadows already blurred on this thread, by the alpha they were blurred from: a screen of many
// alike views (a keypad's keys), or a frame drawn again with little changed, blurs each shape once.
// Bounded; the least recently used go first.
class BlurredShadows {
  public:
    static BlurredShadows& forThisThread() {
        thread_local BlurredShadows cache;
        return cache;
    }

    // `alpha` blurred by `sigma`: the cached mask of an equal alpha, else `alpha` itself, blurred
    // in place and kept. Valid until the next call.
    cairo_surface_t* blurred(cairo_surface_t* alpha, double sigma) {
        const int width = cairo_image_surface_get_width(alpha);
        const int height = cairo_image_surface_get_height(alpha);
        const int stride = cairo_image_surface_get_stride(alpha);
        const unsigned char* data = cairo_image_surface_get_data(alpha);
        const std::size_t bytes =
            static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
        std::uint64_t hash = bitsOf(sigma);
        hashMix(hash, static_cast<std::uint64_t>(width) << 32 | static_cast<std::uint32_t>(height));
        for (std::size_t at = 0; at + 8 <= bytes; at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, data + at, 8);
            hashMix(hash, word);
        }
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->hash == hash && it->sigma == sigma && it->width == width &&
                it->height == height && it->source.size() == bytes &&
                std::memcmp(it->source.data(), data, bytes) == 0) {
                entries_.splice(entries_.begin(), entries_, it);
                return entries_.front().blurred.get();
            }
        }
        Entry entry{hash,
                    sigma,
                    width,
                    height,
                    std::vector<unsigned char>(data, data + bytes),
                    CairoSurface(cairo_surface_reference(alpha))};
        blurAlpha(cairo_image_surface_get_data(alpha), width, height, stride, sigma);
        cairo_surface_mark_dirty(alpha);
        held_ += 2 * bytes;
        entries_.push_front(std::move(entry));
        while (held_ > kMaxBytes && entries_.size() > 1) {
            held_ -= 2 * entries_.back().source.size();
            entries_.pop_back();
        }
        return entries_.front().blurred.get();
    }

  private:
    static constexpr std::size_t kMaxBytes = 32u << 20;

    struct Entry {
        std::uint64_t hash;
        double sigma;
        int width;
        int height;
        std::vector<unsigned char> source;
        CairoSurface blurred;
    };
    std::list<Entry> entries_;
    std::size_t held_ = 0;
};

// The shadow of the first `count` layers: their alpha drawn off screen, blurred, then laid down
// in the shadow's colour at its offset.
void drawShadow(cairo_t* context, const LaidOutView& view, std::size_t count,
                const LaidOutView::Layer& layer) {
    const auto& shadow = *layer.modifier.get<Modifier::Shadow>();
    const ColorValue color = layer.color.value_or(ColorValue{0, 0, 0, 0});
    if (color.alpha <= 0) {
        return;
    }
    double unitX = 1;
    double unitY = 0;
    cairo_user_to_device_distance(context, &unitX, &unitY);
    const double pixelsPerPoint = std::hypot(unitX, unitY);
    const double sigma = std::max(0.0, shadow.radius) * pixelsPerPoint / 2;
    double offsetX = shadow.x;
    double offsetY = shadow.y;
    cairo_user_to_device_distance(context, &offsetX, &offsetY);

    const double margin = std::ceil(3 * sigma) + 1;
    const Rect& frame = layer.inner;
    DeviceBox box = deviceBox(context, frame.minX(), frame.minY(), frame.maxX(), frame.maxY());
    // Only what can land inside the clip matters.
    double clipX0, clipY0, clipX1, clipY1;
    cairo_clip_extents(context, &clipX0, &clipY0, &clipX1, &clipY1);
    const DeviceBox clip = deviceBox(context, clipX0, clipY0, clipX1, clipY1);
    const double reach = margin + std::max(std::abs(offsetX), std::abs(offsetY));
    const double left = std::max(std::floor(box.minX) - margin, std::floor(clip.minX - reach));
    const double top = std::max(std::floor(box.minY) - margin, std::floor(clip.minY - reach));
    const double right = std::min(std::ceil(box.maxX) + margin, std::ceil(clip.maxX + reach));
    const double bottom = std::min(std::ceil(box.maxY) + margin, std::ceil(clip.maxY + reach));
    if (!(right > left && bottom > top) || right - left > kLargestSide ||
        bottom - top > kLargestSide) {
        return;
    }
    const int width = static_cast<int>(right - left);
    const int height = static_cast<int>(bottom - top);

    CairoSurface alpha(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    if (cairo_surface_status(alpha.get()) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    {
        CairoContext offscreen(cairo_create(alpha.get()));
        cairo_matrix_t matrix;
        cairo_get_matrix(context, &matrix);
        matrix.x0 -= left;
        matrix.y0 -= top;
        cairo_set_matrix(offscreen.get(), &matrix);
        drawLayers(offscreen.get(), view, count);
    }
    cairo_surface_flush(alpha.get());
    cairo_surface_t* blurred = BlurredShadows::forThisThread().blurred(alpha.get(), sigma);

    cairo_save(context);
    cairo_identity_matrix(context);
    setSource(context, color);
    cairo_mask_surface(context, blurred, left + offsetX, top + offsetY);
    cairo_restore(context);
}

// Where the view with its first `count` modifiers leaves paint, as far as a clip cares: none when
// it draws nothing; the whole plane (an infinite rectangle) when that is not simple to tell.
std::optional<Rect> paintedBounds(const LaidOutView& view, std::size_t count);

std::optional<Rect> unite(std::optional<Rect> a, const std::optional<Rect>& b) {
    if (!a) {
        return b;
    }
    if (!b) {
        return a;
    }
    const double minX = std::min(a->minX(), b->minX());
    const double minY = std::min(a->minY(), b->minY());
    return Rect{minX, minY, std::max(a->maxX(), b->maxX()) - minX,
                std::max(a->maxY(), b->maxY()) - minY};
}

const Rect kEverywhere{-kLargestSide, -kLargestSide, 4 * kLargestSide, 4 * kLargestSide};

std::optional<Rect> paintedBounds(const LaidOutView& view, std::size_t count) {
    if (view.presentationOpacity <= 0) {
        return std::nullopt;
    }
    if (count == 0) {
        switch (view.kind) {
            case ViewKind::empty:
            case ViewKind::spacer:
            case ViewKind::component:
                return std::nullopt;
            case ViewKind::text:
                if (view.text && view.text->string.empty()) {
                    return std::nullopt;
                }
                return view.contentFrame;
            case ViewKind::vstack:
            case ViewKind::hstack:
            case ViewKind::zstack:
            case ViewKind::geometryReader: {
                std::optional<Rect> bounds;
                for (const LaidOutView& child : view.children) {
                    bounds = unite(bounds, paintedBounds(child, child.layers.size()));
                }
                return bounds;
            }
            case ViewKind::scrollView:
            case ViewKind::pagedView:
                return view.contentFrame;
            default:
                return view.contentFrame;
        }
    }
    const LaidOutView::Layer& layer = view.layers[count - 1];
    switch (layer.modifier.kind()) {
        case Modifier::Kind::background: {
            std::optional<Rect> bounds = paintedBounds(view, count - 1);
            if (layer.color) {
                bounds = unite(bounds, layer.painted);
            }
            for (const LaidOutView& behind : layer.background) {
                bounds = unite(bounds, paintedBounds(behind, behind.layers.size()));
            }
            return bounds;
        }
        case Modifier::Kind::clipShape:
            return paintedBounds(view, count - 1) ? std::optional<Rect>(layer.inner) : std::nullopt;
        case Modifier::Kind::opacity:
            if (layer.modifier.get<Modifier::Opacity>()->amount <= 0) {
                return std::nullopt;
            }
            return paintedBounds(view, count - 1);
        case Modifier::Kind::shadow:
        case Modifier::Kind::rotationEffect:
            return kEverywhere;
        default:
            return paintedBounds(view, count - 1);
    }
}

// The largest rectangle that `shape` in `frame` surely covers.
Rect coveredBy(const Shape& shape, const Rect& frame) {
    double inset = 0;
    const double shortest = std::min(frame.width, frame.height);
    switch (shape.kind) {
        case Shape::Kind::rectangle:
            return frame;
        case Shape::Kind::roundedRectangle:
            // Continuous corners reach further in than circular ones, by at most their smoothing.
            inset = std::clamp(shape.cornerRadius, 0.0, shortest / 2) * 0.6;
            return {frame.x + inset, frame.y + inset, std::max(0.0, frame.width - 2 * inset),
                    std::max(0.0, frame.height - 2 * inset)};
        case Shape::Kind::capsule:
            inset = shortest / 2 * 0.6;
            return {frame.x + inset, frame.y + inset, std::max(0.0, frame.width - 2 * inset),
                    std::max(0.0, frame.height - 2 * inset)};
        case Shape::Kind::circle: {
            const double side = shortest / std::numbers::sqrt2;
            return {frame.midX() - side / 2, frame.midY() - side / 2, side, side};
        }
    }
    return frame;
}

bool within(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() &&
           inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
}

// The view with its first `count` modifiers, cut to `layer`'s shape. Colour backgrounds that fill
// the shape's frame are drawn as the shape filled, and what lies on them is cut only when it
// reaches beyond what the shape surely covers: a clip that is not a rectangle costs a mask for
// every drawing inside it.
void drawClipped(cairo_t* context, const LaidOutView& view, std::size_t count,
                 const LaidOutView::Layer& layer) {
    const Shape& shape = layer.modifier.get<Modifier::ClipShape>()->shape;
    std::size_t inside = count;
    while (inside > 0) {
        const LaidOutView::Layer& below = view.layers[inside - 1];
        const auto* background = below.modifier.get<Modifier::Background>();
        if (background == nullptr || background->inFront || !below.color ||
            !below.background.empty() || !(below.painted == layer.inner)) {
            break;
        }
        --inside;
    }
    for (std::size_t i = count; i > inside; --i) {
        appendSnappedShape(context, shape, layer.inner);
        setSource(context, *view.layers[i - 1].color);
        cairo_fill(context);
    }
    const std::optional<Rect> rest = paintedBounds(view, inside);
    if (!rest) {
        return;
    }
    if (within(*rest, coveredBy(shape, layer.inner))) {
        drawLayers(context, view, inside);
        return;
    }
    cairo_save(context);
    appendSnappedShape(context, shape, layer.inner);
    cairo_clip(context);
    drawLayers(context, view, inside);
    cairo_restore(context);
}

// The view with its first `count` modifiers, the innermost first.
void drawLayers(cairo_t* context, const LaidOutView& view, std::size_t count) {
    if (count == 0) {
        drawContent(context, view);
        return;
    }
    const LaidOutView::Layer& layer = view.layers[count - 1];
    switch (layer.modifier.kind()) {
        case Modifier::Kind::background: {
            const bool inFront = layer.modifier.get<Modifier::Background>()->inFront;
            if (inFront) {
                drawLayers(context, view, count - 1);
            }
            if (layer.color) {
                fillRect(context, layer.painted, *layer.color);
            }
            for (const LaidOutView& behind : layer.background) {
                drawView(context, behind);
            }
            if (!inFront) {
                drawLayers(context, view, count - 1);
            }
            return;
        }
        case Modifier::Kind::clipShape:
            drawClipped(context, view, count - 1, layer);
            return;
        case Modifier::Kind::shadow:
            drawShadow(context, view, count - 1, layer);
            drawLayers(context, view, count - 1);
            return;
        case Modifier::Kind::opacity: {
            const double amount =
                std::clamp(layer.modifier.get<Modifier::Opacity>()->amount, 0.0, 1.0);
            if (amount <= 0) {
                return;
            }
            if (amount >= 1) {
                drawLayers(context, view, count - 1);
                return;
            }
            // A group is as large as the clip: cut it to what the view paints first.
            cairo_save(context);
            if (const auto bounds = paintedBounds(view, count - 1)) {
                const Rect edge = snapped(context, *bounds);
                cairo_rectangle(context, edge.x, edge.y, edge.width, edge.height);
                cairo_clip(context);
            }
            cairo_push_group(context);
            drawLayers(context, view, count - 1);
            cairo_pop_group_to_source(context);
            cairo_paint_with_alpha(context, amount);
            cairo_restore(context);
            return;
        }
        case Modifier::Kind::rotationEffect: {
            const auto& rotation = *layer.modifier.get<Modifier::RotationEffect>();
            const double anchorX = layer.inner.x + rotation.anchor.x * layer.inner.width;
            const double anchorY = layer.inner.y + rotation.anchor.y * layer.inner.height;
            cairo_save(context);
            cairo_translate(context, anchorX, anchorY);
            cairo_rotate(context, rotation.degrees * std::numbers::pi / 180);
            cairo_translate(context, -anchorX, -anchorY);
            drawLayers(context, view, count - 1);
            cairo_restore(context);
            return;
        }
        default:
            // Layout has already placed everything else; container backgrounds were painted
            // under the whole canvas before anything.
            drawLayers(context, view, count - 1);
            return;
    }
}

void drawView(cairo_t* context, const LaidOutView& view) {
    if (view.presentationOpacity >= 1) {
        drawLayers(context, view, view.layers.size());
        return;
    }
    if (view.presentationOpacity <= 0) {
        return;
    }
    cairo_save(context);
    if (const auto bounds = paintedBounds(view, view.layers.size())) {
        const Rect edge = snapped(context, *bounds);
        cairo_rectangle(context, edge.x, edge.y, edge.width, edge.height);
        cairo_clip(context);
    }
    cairo_push_group(context);
    drawLayers(context, view, view.layers.size());
    cairo_pop_group_to_source(context);
    cairo_paint_with_alpha(context, view.presentationOpacity);
    cairo_restore(context);
}

}  // namespace

namespace {

std::optional<RenderError> drawInto(const LaidOutView& root, double scale, Image& image) {
    CairoContext context(cairo_create(image.surface()));
    cairo_set_operator(context.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(context.get());
    cairo_set_operator(context.get(), CAIRO_OPERATOR_OVER);
    cairo_scale(context.get(), scale, scale);
    // The widget host's part: the container background under the whole canvas, first.
    if (const auto container = root.containerBackground(ContainerBackgroundPlacement::widget)) {
        setSource(context.get(), *container);
        cairo_paint(context.get());
    }
    drawView(context.get(), root);
    const cairo_status_t status = cairo_status(context.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        return RenderError{std::string("cannot draw the view: ") + cairo_status_to_string(status)};
    }
    cairo_surface_flush(image.surface());
    return std::nullopt;
}

// The canvas's size in pixels; an error for a canvas that cannot be drawn.
Result<std::pair<int, int>, RenderError> pixelSize(Size canvas, double scale) {
    const double width = std::round(canvas.width * scale);
    const double height = std::round(canvas.height * scale);
    if (!std::isfinite(scale) || scale <= 0 || !(width >= 1) || !(height >= 1) ||
        width > kLargestSide || height > kLargestSide) {
        return RenderError{"cannot draw a canvas of " + std::to_string(canvas.width) + " x " +
                           std::to_string(canvas.height) + " points at scale " +
                           std::to_string(scale)};
    }
    return std::pair{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

Result<Image, RenderError> Renderer::render(const LaidOutView& root, Size canvas, double scale) {
    const auto size = pixelSize(canvas, scale);
    if (!size) {
        return size.error();
    }
    auto image = Image::make(size.value().first, size.value().second);
    if (!image) {
        return image;
    }
    if (const auto error = drawInto(root, scale, image.value())) {
        return *error;
    }
    return image;
}

Result<Image*, RenderError> Renderer::renderInto(const LaidOutView& root, Size canvas, double scale,
                                                 std::optional<Image>& image) {
    const auto size = pixelSize(canvas, scale);
    if (!size) {
        return size.error();
    }
    if (!image || image->width() != size.value().first || image->height() != size.value().second) {
        auto made = Image::make(size.value().first, size.value().second);
        if (!made) {
            return made.error();
        }
        image.emplace(std::move(made).value());
    }
    if (const auto error = drawInto(root, scale, *image)) {
        return *error;
    }
    return &*image;
}

Result<Image, RenderError> Renderer::render(const View& view, Size canvas,
                                            const Environment& environment, double scale) {
    return render(layoutView(view, canvas, environment), canvas, scale);
}

}  // namespace platform::ui
