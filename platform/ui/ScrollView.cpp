#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "platform/ui/Animation.h"

namespace platform::ui {

namespace {

using Geometry = ViewNode::Scrolling::Geometry;

// How far a drag must go before it scrolls rather than taps.
constexpr double kScrollSlop = 10;
// How long a drag let go coasts, and a page settles.
constexpr double kCoastSeconds = 0.35;

// Where a drag began, in the container's own terms; kept without redrawing anything.
struct DragStart {
    std::optional<double> offset;
};

double limited(double offset, const Geometry& geometry, bool vertical) {
    const double room = vertical ? geometry.content.height - geometry.viewport.height
                                 : geometry.content.width - geometry.viewport.width;
    return std::clamp(offset, 0.0, std::max(0.0, room));
}

View scrolling(ViewNode::Scrolling settings, ViewKind kind, std::vector<View> children) {
    auto node = std::make_shared<ViewNode>();
    node->kind = kind;
    node->children = std::move(children);
    node->scrolling = std::move(settings);
    return View(std::move(node));
}

}  // namespace

ScrollView::ScrollView(View content, Axis axis, bool showsIndicators)
    : content_(std::move(content)), axis_(axis), showsIndicators_(showsIndicators) {}

View ScrollView::body(BodyContext& context) const {
    const bool vertical = axis_ == Axis::vertical;
    const State<double> offset = context.state("offset", 0.0);
    const State<bool> moving = context.state("moving", false);
    const auto geometry = context
                              .stateWith<std::shared_ptr<Geometry>>(
                                  "geometry", [] { return std::make_shared<Geometry>(); })
                              .get();
    const auto start = context
                           .stateWith<std::shared_ptr<DragStart>>(
                               "drag", [] { return std::make_shared<DragStart>(); })
                           .get();

    ViewNode::Scrolling settings;
    settings.axis = axis_;
    settings.offset = offset.get();
    settings.showsIndicator = showsIndicators_ && moving.get();
    settings.geometry = geometry;
    settings.onWheel = [offset, geometry, vertical](double dx, double dy) {
        const double current = limited(offset.get(), *geometry, vertical);
        offset.set(limited(current + (vertical ? dy : dx), *geometry, vertical));
    };
    return scrolling(std::move(settings), ViewKind::scrollView, {content_})
        .gesture(
            kScrollSlop,
            [offset, moving, geometry, start, vertical](const DragValue& value) {
                if (!start->offset) {
                    start->offset = limited(offset.get(), *geometry, vertical);
                    moving.set(true);
                }
                const double pulled = vertical ? value.translation.height : value.translation.width;
                offset.set(limited(*start->offset - pulled, *geometry, vertical));
            },
            [offset, moving, geometry, start, vertical](const DragValue& value) {
                const double from = start->offset.value_or(offset.get());
                start->offset.reset();
                const double thrown = vertical ? value.predictedEndTranslation.height
                                               : value.predictedEndTranslation.width;
                moving.set(false);
                withAnimation(Animation::easeOut(kCoastSeconds),
                              [&] { offset.set(limited(from - thrown, *geometry, vertical)); });
            });
}

PagedView::PagedView(Binding<int> selection, std::vector<View> pages)
    : selection_(std::move(selection)), pages_(std::move(pages)) {}

View PagedView::body(BodyContext& context) const {
    const State<double> pull = context.state("pull", 0.0);
    const int count = static_cast<int>(pages_.size());
    const int page = count == 0 ? 0 : std::clamp(selection_.get(), 0, count - 1);

    std::vector<View> pages;
    pages.reserve(pages_.size());
    for (int i = 0; i < count; ++i) {
        pages.push_back(pages_[static_cast<std::size_t>(i)].id(std::to_string(i)));
    }
    ViewNode::Scrolling settings;
    settings.axis = ViewNode::Scrolling::Axis::horizontal;
    settings.page = page;
    settings.pull = pull.get();
    const Binding<int> selection = selection_;
    return scrolling(std::move(settings), ViewKind::pagedView, std::move(pages))
        .gesture(
            kScrollSlop,
            [pull, page, count](const DragValue& value) {
                double pulled = value.translation.width;
                // Past the first or the last page the pages follow the finger only a little.
                if ((page == 0 && pulled > 0) || (page == count - 1 && pulled < 0)) {
                    pulled /= 3;
                }
                pull.set(pulled);
            },
            [pull, page, count, selection](const DragValue& value) {
                // The drag is on the paged view itself: its size is the page's.
                const double width = value.size.width;
                const double thrown = value.predictedEndTranslation.width;
                int target = page;
                if (thrown < -width / 2) {
                    target = page + 1;
                } else if (thrown > width / 2) {
                    target = page - 1;
                }
                target = std::clamp(target, 0, std::max(0, count - 1));
                withAnimation(Animation::easeOut(kCoastSeconds), [&] {
                    pull.set(0);
                    if (target != page) {
                        selection.set(target);
                    }
                });
            });
}

}  // namespace platform::ui
