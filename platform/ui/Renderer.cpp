#include "platform/ui/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>

#include "platform/ui/AlphaBlur.h"
#include "platform/ui/CairoHandles.h"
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
    if (view.kind != ViewKind::scrollView || !scrolling.showsIndicator || view.children.empty()) {
        return;
    }
    const Rect& frame = view.contentFrame;
    const Rect& content = view.children.front().frame;
    const bool vertical = scrolling.axis == ViewNode::Scrolling::Axis::vertical;
    const double length = vertical ? content.height : content.width;
    const double room = vertical ? frame.height : frame.width;
    if (length <= room + 0.5) {
        return;
    }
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
    blurAlpha(cairo_image_surface_get_data(alpha.get()), width, height,
              cairo_image_surface_get_stride(alpha.get()), sigma);
    cairo_surface_mark_dirty(alpha.get());

    cairo_save(context);
    cairo_identity_matrix(context);
    setSource(context, color);
    cairo_mask_surface(context, alpha.get(), left + offsetX, top + offsetY);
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
            cairo_save(context);
            appendSnappedShape(context, layer.modifier.get<Modifier::ClipShape>()->shape,
                               layer.inner);
            cairo_clip(context);
            drawLayers(context, view, count - 1);
            cairo_restore(context);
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
            cairo_push_group(context);
            drawLayers(context, view, count - 1);
            cairo_pop_group_to_source(context);
            cairo_paint_with_alpha(context, amount);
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
    cairo_push_group(context);
    drawLayers(context, view, view.layers.size());
    cairo_pop_group_to_source(context);
    cairo_paint_with_alpha(context, view.presentationOpacity);
}

}  // namespace

Result<Image, RenderError> Renderer::render(const LaidOutView& root, Size canvas, double scale) {
    const double width = std::round(canvas.width * scale);
    const double height = std::round(canvas.height * scale);
    if (!std::isfinite(scale) || scale <= 0 || !(width >= 1) || !(height >= 1) ||
        width > kLargestSide || height > kLargestSide) {
        return RenderError{"cannot draw a canvas of " + std::to_string(canvas.width) + " x " +
                           std::to_string(canvas.height) + " points at scale " +
                           std::to_string(scale)};
    }
    auto image = Image::make(static_cast<int>(width), static_cast<int>(height));
    if (!image) {
        return image;
    }
    CairoContext context(cairo_create(image.value().surface()));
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
    cairo_surface_flush(image.value().surface());
    return image;
}

Result<Image, RenderError> Renderer::render(const View& view, Size canvas,
                                            const Environment& environment, double scale) {
    return render(layoutView(view, canvas, environment), canvas, scale);
}

}  // namespace platform::ui
