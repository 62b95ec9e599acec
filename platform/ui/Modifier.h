#pragma once

// One modifier of a view, with its values, as the view keeps it. A value; any thread.

#include <functional>
#include <optional>
#include <string>
#include <variant>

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
#include "platform/ui/SafeArea.h"
#include "platform/ui/Shape.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UnitPoint.h"
#include "platform/ui/View.h"

namespace platform::ui {

struct Modifier {
    struct Font {
        ui::Font font;
    };
    struct FontWeight {
        ui::FontWeight weight;
    };
    struct ForegroundColor {
        Color color;
    };
    struct LineLimit {
        std::optional<int> lines;
    };
    struct MinimumScaleFactor {
        double factor = 1;
    };
    struct Padding {
        Edge edges = Edge::all;
        double length = 0;
    };
    using Frame = ui::Frame;
    struct Background {
        // A colour, or a view laid out in the frame of the view behind which it lies.
        std::variant<Color, View> content;
        Alignment alignment = Alignment::center;
        SafeArea safeArea = SafeArea::respect;
        // Drawn in front of the view rather than behind it: an overlay.
        bool inFront = false;
    };
    struct ClipShape {
        Shape shape;
    };
    struct Shadow {
        Color color;
        double radius = 0;
        double x = 0;
        double y = 0;
    };
    struct Opacity {
        double amount = 1;
    };
    struct Offset {
        double x = 0;
        double y = 0;
    };
    struct TestIdentifier {
        std::string identifier;
    };
    struct ContainerBackground {
        Color style;
        ContainerBackgroundPlacement placement = ContainerBackgroundPlacement::widget;
    };
    // Nothing inside takes input.
    struct Disabled {
        bool disabled = true;
    };
    struct TapGesture {
        int count = 1;
        std::function<void()> action;
    };
    // A button's action: runs when a press that began on the button ends on it.
    struct ButtonAction {
        std::function<void()> action;
    };
    struct DragGesture {
        // How far the finger travels before the drag begins; 0 begins at touch-down.
        double minimumDistance = 10;
        std::function<void(const DragValue&)> onChanged;
        std::function<void(const DragValue&)> onEnded;
        // Runs alongside the gestures of the views around it rather than instead of them.
        bool simultaneous = false;
    };
    // Runs when the view comes into the tree.
    struct OnAppear {
        std::function<void()> action;
    };
    // Runs when `value` differs from the value it had the last time the tree was resolved.
    struct OnChange {
        ChangeKey value;
        std::function<void()> action;
    };
    // The view's identity among its siblings, in place of its position.
    struct Id {
        std::string id;
    };
    // The view reaches into the unsafe areas at the edges it touches.
    struct IgnoresSafeArea {
        Edge edges = Edge::all;
    };
    struct MultilineTextAlignment {
        TextAlignment alignment = TextAlignment::leading;
    };
    // Turns the drawing (not the room taken) clockwise about `anchor` of the view's frame.
    struct RotationEffect {
        double degrees = 0;
        UnitPoint anchor = UnitPoint::center();
    };
    // Proposes the child a size of that width-to-height ratio (none: the child's own ideal ratio)
    // that fits in, or fills, what is offered.
    struct AspectRatio {
        std::optional<double> ratio;
        ContentMode contentMode = ContentMode::fit;
    };
    // A sheet or a full-screen cover shown while `isPresented` holds true.
    struct Presentation {
        enum class Style { sheet, fullScreenCover };
        Style style = Style::sheet;
        Binding<bool> isPresented = Binding<bool>::constant(false);
        std::function<View()> content;
    };
    // For the navigation container the view is shown in, if any.
    struct NavigationBarTitle {
        enum class DisplayMode { automatic, inlineTitle, large };
        std::string title;
        DisplayMode displayMode = DisplayMode::automatic;
    };
    struct NavigationBarHidden {
        bool hidden = true;
    };
    // Animates what changes in the view with `animation` (none: without one) whenever `value`
    // differs from what it was at the last frame.
    struct AnimationWatch {
        std::optional<ui::Animation> animation;
        ChangeKey value;
    };
    // How the view comes into the tree and leaves it.
    struct ViewTransition {
        ui::Transition transition;
    };

    // In the order of `Value`'s alternatives.
    enum class Kind {
        font,
        fontWeight,
        foregroundColor,
        lineLimit,
        minimumScaleFactor,
        padding,
        frame,
        background,
        clipShape,
        shadow,
        opacity,
        offset,
        testIdentifier,
        containerBackground,
        disabled,
        tapGesture,
        buttonAction,
        dragGesture,
        onAppear,
        onChange,
        id,
        ignoresSafeArea,
        multilineTextAlignment,
        rotationEffect,
        aspectRatio,
        presentation,
        navigationBarTitle,
        navigationBarHidden,
        animationWatch,
        viewTransition,
    };
    using Value =
        std::variant<Font, FontWeight, ForegroundColor, LineLimit, MinimumScaleFactor, Padding,
                     Frame, Background, ClipShape, Shadow, Opacity, Offset, TestIdentifier,
                     ContainerBackground, Disabled, TapGesture, ButtonAction, DragGesture, OnAppear,
                     OnChange, Id, IgnoresSafeArea, MultilineTextAlignment, RotationEffect,
                     AspectRatio, Presentation, NavigationBarTitle, NavigationBarHidden,
                     AnimationWatch, ViewTransition>;

    Value value;

    Kind kind() const { return static_cast<Kind>(value.index()); }
    // The values of a modifier of that kind; none for another kind.
    template <class T>
    const T* get() const {
        return std::get_if<T>(&value);
    }
};

}  // namespace platform::ui
