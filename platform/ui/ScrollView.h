#pragma once

// Scrolling containers. A scroll view shows its content, as long as it needs along the axis, cut
// to its frame; a drag or a wheel moves it, never past either end, and a drag let go coasts on a
// little. A paged view shows one page at a time, each the size of its frame; a drag pulls the pages
// sideways, and letting go past half a page (at the speed the finger had) turns to the neighbour;
// the page shown is bound to the caller's selection. Both keep their offsets in their state.
// Main thread.

#include <vector>

#include "platform/ui/Binding.h"
#include "platform/ui/Component.h"
#include "platform/ui/ViewNode.h"

namespace platform::ui {

class ScrollView final : public Component {
  public:
    using Axis = ViewNode::Scrolling::Axis;

    ScrollView(View content, Axis axis = Axis::vertical, bool showsIndicators = true);
    View body(BodyContext& context) const override;

  private:
    View content_;
    Axis axis_;
    bool showsIndicators_;
};

class PagedView final : public Component {
  public:
    // Page i is the i-th view, identified by its index.
    PagedView(Binding<int> selection, std::vector<View> pages);
    View body(BodyContext& context) const override;

  private:
    Binding<int> selection_;
    std::vector<View> pages_;
};

// The two as views, for modifiers to chain on.
inline View scrollView(View content, ScrollView::Axis axis = ScrollView::Axis::vertical,
                       bool showsIndicators = true) {
    return ScrollView(std::move(content), axis, showsIndicators);
}
inline View pagedView(Binding<int> selection, std::vector<View> pages) {
    return PagedView(std::move(selection), std::move(pages));
}

// How far a turn of the wheel by one notch moves a scroll view.
inline constexpr double kWheelNotch = 40;

}  // namespace platform::ui
