#pragma once

// A view: a cheap immutable value that shares its node. Free functions build nodes (`vstack`,
// `text`, ...) and modifiers chain on a view and keep their call order, which matters:
// `padding` then `background` paints the padded area, `background` then `padding` does not.
// A view stores no coordinates; `layoutView` computes them. Views may be built, copied and read on
// any thread; a node never changes once built. Include "platform/ui/Views.h" for the whole library.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ui/Alignment.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Binding.h"
#include "platform/ui/ChangeKey.h"
#include "platform/ui/Color.h"
#include "platform/ui/ContainerBackgroundPlacement.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/DragValue.h"
#include "platform/ui/Edge.h"
#include "platform/ui/Font.h"
#include "platform/ui/Frame.h"
#include "platform/ui/GeometryProxy.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/ImageContent.h"
#include "platform/ui/LocalizedKey.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Shape.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UnitPoint.h"
#include "platform/ui/ViewKind.h"

namespace platform::ui {

struct ViewNode;
struct Modifier;
class Component;

// One value of each serves the whole system where a view asks for the platform's default.
inline constexpr double defaultPadding = 16;
inline constexpr double defaultSpacing = 8;
inline constexpr double defaultSpacerLength = 8;

class View {
  public:
    // The empty view.
    View();
    explicit View(std::shared_ptr<const ViewNode> node);
    // A component (a type derived from `Component`) stands as a view wherever a view goes.
    template <class T, std::enable_if_t<std::is_base_of_v<Component, T>, int> = 0>
    View(T component) : View(componentNode(std::make_shared<const T>(std::move(component)))) {}

    // Reading the tree, for layout and for tests.
    const ViewNode& node() const { return *node_; }
    ViewKind kind() const;
    const std::vector<Modifier>& modifiers() const;
    const std::vector<View>& children() const;
    // This view, then the views of its background modifiers in order, then each child's walk.
    void walk(const std::function<void(const View&)>& visit) const;

    // On a text, before any other kind of modifier, font, font weight and foreground colour belong
    // to the text and win over its surroundings; anywhere else they set the environment for what
    // lies inside.
    View font(Font font) const;
    View fontWeight(FontWeight weight) const;
    View foregroundColor(Color color) const;
    // Environment values for the texts inside: none for as many lines as needed; a factor from 0 to
    // 1 down to which a text may shrink before it truncates.
    View lineLimit(std::optional<int> lines) const;
    View minimumScaleFactor(double factor) const;

    // Insets on the given edges; the default length when none is given. Negative lengths pull.
    View padding() const;
    View padding(double length) const;
    View padding(Edge edges, std::optional<double> length = std::nullopt) const;
    View frame(Frame frame) const;
    View frame(std::optional<double> width, std::optional<double> height,
               Alignment alignment = Alignment::center) const;
    // Painted behind, in the frame of the view as it is at this point of the chain.
    View background(Color color, SafeArea safeArea = SafeArea::respect) const;
    View background(View view, Alignment alignment = Alignment::center) const;
    // Drawn in front, in the frame of the view as it is at this point of the chain; it takes no
    // room.
    View overlay(View view, Alignment alignment = Alignment::center) const;
    View clipShape(Shape shape) const;
    // Drawn under the view from its alpha, blurred by `radius` points and moved by (x, y); it takes
    // no room in layout.
    View shadow(Color color, double radius, double x = 0, double y = 0) const;
    View opacity(double amount) const;
    // Moves the drawing, not the place the view takes in its parent.
    View offset(double x, double y) const;
    // A name by which tests find the laid-out view.
    View testIdentifier(std::string identifier) const;
    // The background of the container the view is shown in: its host paints the container's whole
    // area in `style`, behind everything, wherever the modifier sits. It takes no room; the
    // outermost one in the tree wins.
    View containerBackground(Color style, ContainerBackgroundPlacement placement) const;

    // Input. A disabled view and everything inside it takes no input, nor does a view drawn at
    // opacity 0.
    View disabled(bool disabled) const;
    View onTapGesture(std::function<void()> action, int count = 1) const;
    // A drag that this view wins over the gestures of the views around it.
    View gesture(double minimumDistance, std::function<void(const DragValue&)> onChanged,
                 std::function<void(const DragValue&)> onEnded) const;
    // A drag that runs alongside the gestures of the views around it.
    View simultaneousGesture(double minimumDistance,
                             std::function<void(const DragValue&)> onChanged,
                             std::function<void(const DragValue&)> onEnded) const;

    // Actions run after the tree was resolved: when the view comes into it, and when `value`
    // differs from what it was at the last resolution.
    View onAppear(std::function<void()> action) const;
    template <class T>
    View onChange(T value, std::function<void()> action) const {
        return onChangeOf(ChangeKey(std::move(value)), std::move(action));
    }

    // Animates what changes inside this view with `animation` (none: without one) at each frame
    // where `value` differs from what it was at the frame before.
    template <class T>
    View animation(std::optional<Animation> animation, T value) const {
        return animationOf(animation, ChangeKey(std::move(value)));
    }
    // How the view comes into the tree and leaves it when that change is animated.
    View transition(Transition transition) const;

    // The view's identity among its siblings in place of its position: state stays with the id.
    View id(std::string identifier) const;
    View ignoresSafeArea(Edge edges = Edge::all) const;
    View multilineTextAlignment(TextAlignment alignment) const;
    View rotationEffect(double degrees, UnitPoint anchor = UnitPoint::center()) const;
    View aspectRatio(std::optional<double> ratio, ContentMode contentMode) const;
    View scaledToFit() const;

    View sheet(Binding<bool> isPresented, std::function<View()> content) const;
    View fullScreenCover(Binding<bool> isPresented, std::function<View()> content) const;
    View navigationBarTitle(std::string title, bool inlineDisplay) const;
    View navigationBarHidden(bool hidden) const;

    // Shapes: filled with `color` in place of the foreground colour; or only their outline drawn.
    View fill(Color color) const;
    View stroke(Color color, double lineWidth = 1) const;
    // Images: stretched to the room offered rather than drawn at their natural size.
    View resizable() const;

    // Any modifier, for the modifiers that have no function of their own.
    View modifier(Modifier modifier) const;

  private:
    static std::shared_ptr<const ViewNode> componentNode(
        std::shared_ptr<const Component> component);
    View with(Modifier modifier) const;
    View onChangeOf(ChangeKey value, std::function<void()> action) const;
    View animationOf(std::optional<Animation> animation, ChangeKey value) const;

    std::shared_ptr<const ViewNode> node_;
};

View empty();
// Stacks without a spacing use `defaultSpacing` between children. Empty children take no room
// and no spacing.
View vstack(std::vector<View> children);
View vstack(Alignment alignment, std::vector<View> children);
View vstack(Alignment alignment, std::optional<double> spacing, std::vector<View> children);
View hstack(std::vector<View> children);
View hstack(Alignment alignment, std::vector<View> children);
View hstack(Alignment alignment, std::optional<double> spacing, std::vector<View> children);
// Children back to front, each placed by `alignment` in the stack's frame.
View zstack(std::vector<View> children);
View zstack(Alignment alignment, std::vector<View> children);
// Takes the room that is left along its stack; at least `minLength` (default
// `defaultSpacerLength`).
View spacer(std::optional<double> minLength = std::nullopt);
// Shown as it is.
View text(std::string verbatim);
// Looked up through `localizer` when laid out, then its arguments fill the placeholders.
View text(LocalizedKey key, Localizer localizer);
View color(Color color);
// Shapes fill with the foreground colour of their environment.
View rectangle();
View roundedRectangle(double cornerRadius, Shape::CornerStyle style = Shape::CornerStyle::circular);
// From `startPoint` to `endPoint` of the view's own frame.
View linearGradient(Gradient gradient, UnitPoint startPoint, UnitPoint endPoint);
View circle();
View capsule(Shape::CornerStyle style = Shape::CornerStyle::circular);
View divider();
// A system symbol by the phone's name for it ("xmark", "chevron.right"), sized by the font and
// tinted with the foreground colour.
View systemImage(std::string name);
// A picture or symbol that the caller made; `name` names it in trees.
View image(std::shared_ptr<const ImageContent> content, std::string name);
// Takes all the room offered; its content is made from that room when the tree is laid out. The
// content is plain views: components inside it are not resolved.
View geometryReader(std::function<View(const GeometryProxy&)> content);
// `label`, pressed by a tap that begins and ends on it.
View button(std::function<void()> action, View label);

// One child per item, in order: the children of a stack.
template <class Range, class Make>
std::vector<View> forEach(const Range& items, Make&& make) {
    std::vector<View> views;
    for (const auto& item : items) {
        views.push_back(make(item));
    }
    return views;
}

// One child per item, each identified by `idOf(item)` rather than by its position, so that its
// state follows the item when items move.
template <class Range, class IdOf, class Make>
std::vector<View> forEach(const Range& items, IdOf&& idOf, Make&& make) {
    std::vector<View> views;
    for (const auto& item : items) {
        views.push_back(make(item).id(idOf(item)));
    }
    return views;
}

// One child per index from 0 up to `count`, each identified by its index.
template <class Make>
std::vector<View> forEachIndex(int count, Make&& make) {
    std::vector<View> views;
    for (int i = 0; i < count; ++i) {
        views.push_back(make(i).id(std::to_string(i)));
    }
    return views;
}

}  // namespace platform::ui
