#pragma once

// A host of one root view: the headless stand-in for the phone's window, and what the desktop
// window shows. It holds the root, its size, safe-area insets and scale, the view graph that keeps
// the root's state, and the sheets and full-screen covers that the tree presents over it. A state
// change marks its component and posts one frame to the main queue; a frame resolves only what is
// marked, runs the appear and change actions that brings, lays the trees out and draws them at the
// frame clock's time. Input arrives as a finger's press, moves and release (a mouse button is a
// finger) and wheel turns, in points of the canvas; the gestures under the finger get it.
//
// Threads: the main thread only. The host must outlive nothing it posted: a frame posted for a
// host that has gone does nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Result.h"
#include "platform/ui/Animator.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/EnvironmentValues.h"
#include "platform/ui/FrameClock.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/Image.h"
#include "platform/ui/LaidOutView.h"
#include "platform/ui/Point.h"
#include "platform/ui/RenderError.h"
#include "platform/ui/Size.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewGraph.h"

namespace platform::ui {

class ViewHost {
  public:
    using PresentationStyle = Modifier::Presentation::Style;

    struct Configuration {
        Size size{390, 844};
        EdgeInsets safeAreaInsets{47, 0, 34, 0};
        double scale = 3;
        UserInterfaceIdiom idiom = UserInterfaceIdiom::phone;
    };

    ViewHost(View root, Configuration configuration, FrameClock& clock);
    ~ViewHost();
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    void setRoot(View root);
    const Configuration& configuration() const { return configuration_; }
    // Changes the root's environment values (an open-URL action, for example).
    void setEnvironment(std::function<void(EnvironmentValues&)> apply);
    FrameClock& clock() const { return clock_; }

    // Brings the tree up to date: resolves what changed, runs the actions that brings (and what
    // they change in turn), lays the trees out. Cheap when nothing changed.
    void update();
    // Whether an update is due.
    bool needsUpdate() const;
    // Whether something moves at the clock's time: a frame is due at the display's rate.
    bool isAnimating() const;
    // The tree as drawn at the clock's time, after an update: the root, and each presentation
    // over it.
    const LaidOutView& presentedTree();
    // The part of it that takes input: the topmost presentation, else the root.
    const LaidOutView& frontLayer();
    Result<Image, RenderError> render();
    // The same into the host's own image, kept from frame to frame; valid until the next frame.
    Result<const Image*, RenderError> drawFrame();

    // A finger goes down, moves, lifts; a wheel turns (in points, positive down and to the
    // trailing side).
    void press(Point point);
    void move(Point point);
    void release(Point point);
    void cancelTouch();
    bool isTouching() const { return touchState_ != nullptr; }
    void scroll(Point point, double deltaX, double deltaY);

    // Presents `content` over everything (not bound to a flag of the tree) until its dismiss
    // action or `dismiss(token)` ends it; `onDismiss` runs once it has gone. `label` names it in
    // the host's reports. The token names it for `dismiss`.
    int present(View content, PresentationStyle style, std::string label,
                std::function<void()> onDismiss);
    void dismiss(int token);

    // The presentations on screen, bottom first.
    std::vector<PresentationStyle> presentations() const;

    // Called when the host wants to be drawn again: after a frame changed the tree. A window
    // wakes up for it; a headless host's caller may ignore it.
    std::function<void()> onNeedsDisplay;
    // Called as each presentation comes on screen or goes.
    struct PresentationEvent {
        PresentationStyle style;
        // The label it was presented with; empty for the tree's sheets and covers.
        std::string label;
        bool presented = false;
    };
    std::function<void(const PresentationEvent& event)> onPresentationChange;

  private:
    struct Presented {
        std::string key;
        PresentationStyle style;
        Binding<bool> isPresented;
        View content;
        EnvironmentValues environment;
        std::string label;
    };
    // One presented by `present`.
    struct Direct {
        int token = 0;
        PresentationStyle style;
        std::string label;
        View content;
        std::function<void()> onDismiss;
        std::shared_ptr<bool> shown;
    };
    struct Touch;

    EnvironmentValues rootEnvironment() const;
    void resolve();
    // The root's tree and each presentation's over it, laid out in the canvas.
    LaidOutView layOut() const;
    void scheduleFrame();
    Rect presentationFrame(PresentationStyle style) const;
    EdgeInsets presentationInsets(PresentationStyle style) const;
    void deliver(Point point, bool ending);
    void showPressed(std::optional<std::string> identity);

    View root_;
    Configuration configuration_;
    FrameClock& clock_;
    std::vector<std::function<void(EnvironmentValues&)>> environmentChanges_;
    ViewGraph graph_;
    bool rootChanged_ = true;
    // A presentation of `present` came or went.
    bool directChanged_ = false;
    bool updating_ = false;
    bool framePosted_ = false;
    std::vector<Presented> presented_;
    std::vector<Direct> direct_;
    int nextToken_ = 1;
    std::vector<View> trees_;
    // Holds the laid-out trees (the model); `drawn_` is the tree as drawn at `drawnAt_`, and
    // whether anything moved then.
    Animator animator_;
    LaidOutView drawn_;
    std::optional<double> drawnAt_;
    bool drawnMoves_ = false;
    std::optional<Image> frame_;
    std::unique_ptr<Touch> touchState_;
    // The button that a finger holds, drawn dimmed as the platform's buttons are while pressed.
    std::optional<std::string> pressedButton_;
    // Lets a posted frame learn whether its host is still there.
    std::shared_ptr<ViewHost*> alive_;
};

}  // namespace platform::ui
