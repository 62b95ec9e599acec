/*
 * Walks a laid-out view recursively into nested JSON objects, then serializes the root as one
 * line. nodeOf passes a hidden flag down, so a view drawn at opacity 0 marks its whole subtree
 * hidden. The views painted behind a node are judged layer by layer instead.
 */
#include "apps/nuvkit-gallery/TreeJson.h"

#include <boost/json.hpp>
#include <cmath>
#include <cstddef>

#include "platform/ui/HitTest.h"
#include "platform/ui/ViewNode.h"

namespace nuvkit::gallery {

namespace {

namespace ui = platform::ui;

// Values outside the listed kinds come out as "unknown".
const char* kindName(ui::ViewKind kind) {
    switch (kind) {
        case ui::ViewKind::empty:
            return "empty";
        case ui::ViewKind::vstack:
            return "vstack";
        case ui::ViewKind::hstack:
            return "hstack";
        case ui::ViewKind::zstack:
            return "zstack";
        case ui::ViewKind::spacer:
            return "spacer";
        case ui::ViewKind::text:
            return "text";
        case ui::ViewKind::color:
            return "color";
        case ui::ViewKind::rectangle:
            return "rectangle";
        case ui::ViewKind::roundedRectangle:
            return "roundedRectangle";
        case ui::ViewKind::linearGradient:
            return "linearGradient";
        case ui::ViewKind::circle:
            return "circle";
        case ui::ViewKind::capsule:
            return "capsule";
        case ui::ViewKind::divider:
            return "divider";
        case ui::ViewKind::image:
            return "image";
        case ui::ViewKind::geometryReader:
            return "geometryReader";
        case ui::ViewKind::component:
            return "component";
        case ui::ViewKind::scrollView:
            return "scrollView";
        case ui::ViewKind::pagedView:
            return "pagedView";
    }
    return "unknown";
}

// Lengths to a hundredth of a point: what a reader compares, without the noise of the last bits.
double rounded(double value) {
    // 12.3456 becomes 1234.56, then 1235, then 12.35.
    return std::round(value * 100) / 100;
}

// hiddenAround is true when an ancestor draws nothing. A node is hidden when that holds or when it
// draws nothing itself.
boost::json::object nodeOf(const ui::LaidOutView& view, bool hiddenAround) {
    const bool hidden = hiddenAround || ui::drawsNothing(view);
    boost::json::object node;
    node["kind"] = kindName(view.kind);
    const ui::Rect& frame = view.contentFrame;
    node["frame"] = boost::json::array{rounded(frame.x), rounded(frame.y), rounded(frame.width),
                                       rounded(frame.height)};
    if (view.text) {
        node["text"] = view.text->string;
    }
    const ui::ViewNode& source = view.view.node();
    // Image views report their name under "symbol" for system symbols and under "image" otherwise.
    if (view.kind == ui::ViewKind::image) {
        node[source.systemSymbol ? "symbol" : "image"] = source.imageName;
    }
    if (hidden) {
        node["hidden"] = true;
    }
    boost::json::array background;
    for (std::size_t i = 0; i < view.layers.size(); ++i) {
        // An overlay laid on outside an opacity of 0 still shows.
        for (const auto& behind : view.layers[i].background) {
            // Background views take the ancestors' flag plus drawsNothing for the first i + 1
            // layers, not the view's own hidden flag.
            background.push_back(nodeOf(behind, hiddenAround || ui::drawsNothing(view, i + 1)));
        }
    }
    if (!background.empty()) {
        node["background"] = std::move(background);
    }
    boost::json::array children;
    for (const auto& child : view.children) {
        children.push_back(nodeOf(child, hidden));
    }
    // Children are always written, as an empty array for a leaf, while text, hidden and background
    // appear only when they apply.
    node["children"] = std::move(children);
    return node;
}

}  // namespace

// A trailing newline ends the single-line JSON.
std::string treeJson(const ui::LaidOutView& root) {
    return boost::json::serialize(nodeOf(root, false)) + "\n";
}

}  // namespace nuvkit::gallery
