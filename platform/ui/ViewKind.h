#pragma once

// What a view node is, before its modifiers. A plain value; any thread.

namespace platform::ui {

enum class ViewKind {
    empty,
    vstack,
    hstack,
    zstack,
    spacer,
    text,
    color,
    rectangle,
    roundedRectangle,
    linearGradient,
    circle,
    capsule,
    // The platform's thin separator line: across a vertical stack (or anywhere else), along a
    // horizontal one.
    divider,
    // A named image of a bundle, or a system symbol.
    image,
    // Takes all the room offered and lays out the view its content makes from that room.
    geometryReader,
    // A view with a body; the view graph stands its body in for it before layout.
    component,
    // Shows part of its content, which is as long as it needs along the scroll axis, moved by the
    // scroll offset and cut to its frame.
    scrollView,
    // Shows one of its pages at a time, each the size of its frame, side by side along the
    // horizontal axis; cut to its frame.
    pagedView,
};

}  // namespace platform::ui
