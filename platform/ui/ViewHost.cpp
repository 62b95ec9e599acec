/*
 * Drives one root view from a state change to drawn pixels, and from finger input to gesture
 * actions. A graph mark, `setRoot`, `setEnvironment` or `present` sets a flag and posts a single
 * frame through `scheduleFrame`. `update` then runs rounds of `resolve` and animator commit until
 * nothing is left or `kMaxRounds` is reached. `resolve` walks the root and then each requested
 * sheet or cover through the graph, and runs the graph's actions and dismiss callbacks only after
 * the new trees are stored. `layOut` stacks the root and each presentation in one zstack that
 * `presentedTree` samples. A touch keeps one `Touch` record from press to release, and `deliver`
 * turns each position into drag values and, on release, at most one tap or button action.
 */
#include "platform/ui/ViewHost.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/MainThread.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ViewNode.h"

namespace platform::ui {

namespace {

// A frame that never settles (an action that writes state on every run) stops after this many
// rounds; the rest waits for the next frame.
constexpr int kMaxRounds = 16;
// How far a finger may travel and still tap.
constexpr double kTapSlop = 10;
// A sheet leaves this much of the screen above it, under the status bar.
constexpr double kSheetGap = 10;
constexpr double kSheetCornerRadius = 10;
// How long a sheet or cover takes to come up or go down.
constexpr double kPresentationSeconds = 0.35;

// `view` known by `identity` in the drawn tree, so that it can come and go with a transition.
View identified(const View& view, const std::string& identity) {
    // Copies the node, so the caller's view keeps its own identity and only the copy is renamed.
    auto node = std::make_shared<ViewNode>(view.node());
    node->identity = identity;
    return View(std::move(node));
}

// How much of a pressed button's label shows.
constexpr double kPressedOpacity = 0.3;

// Depth-first search that checks layer backgrounds before children and dims only the first node
// whose identity matches. Returning true stops every caller up the tree. Multiplying keeps any
// opacity already sampled: 0.5 becomes 0.15.
bool dimPressed(LaidOutView& view, const std::string& identity) {
    if (view.view.node().identity == identity) {
        view.presentationOpacity *= kPressedOpacity;
        return true;
    }
    for (LaidOutView::Layer& layer : view.layers) {
        for (LaidOutView& behind : layer.background) {
            if (dimPressed(behind, identity)) {
                return true;
            }
        }
    }
    for (LaidOutView& child : view.children) {
        if (dimPressed(child, identity)) {
            return true;
        }
    }
    return false;
}

double distance(Point a, Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

// One finger from press to release: where it started and last was, the tap or button target chosen
// at press, whether that tap may still fire, the drags that took the touch, and the recent samples
// used for velocity.
struct ViewHost::Touch {
    struct Drag {
        GestureTarget target;
        bool began = false;
    };
    struct Sample {
        Point point;
        double time = 0;
    };

    Point start;
    Point last;
    std::optional<GestureTarget> tap;
    // Cleared when a plain tap's finger leaves the slop or an exclusive drag begins; once false,
    // release fires no tap.
    bool tapValid = true;
    std::vector<Drag> drags;
    std::deque<Sample> history;
};

ViewHost::ViewHost(View root, Configuration configuration, FrameClock& clock)
    : root_(std::move(root)),
      configuration_(configuration),
      clock_(clock),
      alive_(std::make_shared<ViewHost*>(this)) {
    // Marks made while `update` runs post nothing; the update loop and its final `hasMarks` check
    // handle them.
    graph_.onInvalidate = [this] { scheduleFrame(); };
}

// Nulling the shared cell tells frames already on the main queue that the host is gone; they hold
// `alive_` by value and return early.
ViewHost::~ViewHost() {
    *alive_ = nullptr;
}

// `rootChanged_` makes the next `resolve` pass the root as both fresh and forced, so the whole
// tree is evaluated anew.
void ViewHost::setRoot(View root) {
    root_ = std::move(root);
    rootChanged_ = true;
    scheduleFrame();
}

// Changes pile up in order and are replayed by `rootEnvironment` on every resolve, so a later
// change to the same value wins. `rootChanged_` forces every component to see them.
void ViewHost::setEnvironment(std::function<void(EnvironmentValues&)> apply) {
    environmentChanges_.push_back(std::move(apply));
    rootChanged_ = true;
    scheduleFrame();
}

EnvironmentValues ViewHost::rootEnvironment() const {
    EnvironmentValues environment;
    environment.mainScreenBounds = {0, 0, configuration_.size.width, configuration_.size.height};
    environment.safeAreaInsets = configuration_.safeAreaInsets;
    environment.userInterfaceIdiom = configuration_.idiom;
    environment.displayScale = configuration_.scale;
    // Applied after the configuration's values, so a change may override them too.
    for (const auto& change : environmentChanges_) {
        change(environment);
    }
    return environment;
}

bool ViewHost::needsUpdate() const {
    return rootChanged_ || directChanged_ || graph_.hasMarks();
}

bool ViewHost::isAnimating() const {
    return animator_.isAnimating(clock_.now());
}

// At most one frame is posted at a time. `framePosted_` is cleared when the frame runs, so a mark
// made after it can post the next one.
void ViewHost::scheduleFrame() {
    if (updating_ || framePosted_) {
        return;
    }
    framePosted_ = true;
    MainQueue::async([alive = alive_] {
        ViewHost* host = *alive;
        if (host == nullptr) {
            return;
        }
        host->framePosted_ = false;
        // The work may already be done by a direct `update` call, such as the one in `press` or
        // `presentedTree`.
        if (host->needsUpdate()) {
            host->update();
        }
    });
}

void ViewHost::update() {
    requireMainThread("ViewHost::update");
    // Reentrant calls return at once: an action run inside `resolve` that reaches `update` does
    // nothing until the loop ends.
    if (updating_ || !needsUpdate()) {
        return;
    }
    updating_ = true;
    // Each round's tree is committed with the animation of the changes that made it, so that what
    // an action changes in answer to another change moves from where that change put it.
    for (int round = 0; round < kMaxRounds && (rootChanged_ || directChanged_ || graph_.hasMarks());
         ++round) {
        // Taken before `resolve`, so it belongs to the marks this round resolves. Animated marks
        // made by actions during `resolve` are taken by the next round.
        const std::optional<Animation> animation = graph_.takeAnimation();
        resolve();
        animator_.commit(layOut(), animation, clock_.now(),
                         {0, 0, configuration_.size.width, configuration_.size.height});
        // Forces `presentedTree` to sample the new commit.
        drawnAt_.reset();
    }
    updating_ = false;
    // The rounds ran out with work left; this hands the rest to a new frame, now possible because
    // `updating_` is false.
    if (graph_.hasMarks()) {
        scheduleFrame();
    }
    if (onNeedsDisplay) {
        onNeedsDisplay();
    }
}

void ViewHost::resolve() {
    // Read before the flags are cleared. Clearing them before the graph runs lets marks, `present`
    // or `dismiss` raised during this resolve set them again for the next round.
    const bool fresh = rootChanged_;
    rootChanged_ = false;
    directChanged_ = false;
    graph_.begin();
    std::vector<ViewGraph::PresentationRequest> requests;
    const EnvironmentValues environment = rootEnvironment();
    // A changed root counts as a parent evaluated anew.
    std::vector<View> trees{graph_.resolve(root_, "host", environment, requests, fresh, fresh)};
    // Those presented directly go over the tree's own; one whose content dismissed it is gone.
    std::vector<std::function<void()>> dismissed;
    // A direct presentation whose shown flag went false, through `dismiss` or its content's
    // dismiss action, is removed here. Its `onDismiss` is held until the very end of `resolve`.
    std::erase_if(direct_, [&dismissed](const Direct& direct) {
        if (*direct.shown) {
            return false;
        }
        if (direct.onDismiss) {
            dismissed.push_back(direct.onDismiss);
        }
        return true;
    });
    // Requests from index `fromTree` up to `fromTree + direct_.size()` are the direct ones, in
    // `direct_` order. With two tree sheets and one direct presentation, `fromTree` is 2 and
    // request 2 takes `direct_[0]`'s label.
    const std::size_t fromTree = requests.size();
    for (const Direct& direct : direct_) {
        auto shown = direct.shown;
        // The setter writes the shared flag and sets `directChanged_`, so a dismiss from inside
        // the content removes it on the next round. Direct requests are never fresh: their content
        // is made once, by `present`'s caller.
        requests.push_back({"direct:" + std::to_string(direct.token), direct.style,
                            Binding<bool>([shown] { return *shown; },
                                          [this, shown](bool value) {
                                              *shown = value;
                                              directChanged_ = true;
                                              scheduleFrame();
                                          }),
                            [content = direct.content] { return content; }, environment, false});
    }

    std::vector<Presented> presented;
    // `requests.size()` is read again each turn, because resolving a presentation appends the
    // sheets its own content asks for. Those are handled later in this loop, each above the one
    // that asked.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        // Requests grow while presentations present further ones.
        const ViewGraph::PresentationRequest request = requests[i];
        const Presented* before = nullptr;
        // Matches the last frame's presentation by key. A new key or a request from a freshly
        // evaluated body calls `content()`; otherwise the content made before is resolved again.
        for (const Presented& old : presented_) {
            if (old.key == request.key) {
                before = &old;
            }
        }
        const bool remake = before == nullptr || request.fresh;
        Presented now{request.key,         request.style,
                      request.isPresented, remake ? request.content() : before->content,
                      request.environment, ""};
        // Only direct requests carry a label; the bound skips nested requests appended after them.
        if (i >= fromTree && i - fromTree < direct_.size()) {
            now.label = direct_[i - fromTree].label;
        }
        const Binding<bool> binding = request.isPresented;
        // Both write false through the request's binding, reaching the tree's flag or a direct
        // presentation's shared shown flag.
        now.environment.dismiss = DismissAction([binding] { binding.set(false); });
        now.environment.presentationMode = PresentationMode(
            [binding] { return binding.get(); }, DismissAction([binding] { binding.set(false); }));
        trees.push_back(graph_.resolve(now.content, "present:" + request.key, now.environment,
                                       requests, remake));
        presented.push_back(std::move(now));
    }
    // Called once, after every root of the pass, so state is dropped only when no root reached it.
    const std::vector<std::function<void()>> actions = graph_.finish();

    // Swapped in before actions run, so an action that calls `presentations()` or `present` sees
    // this frame's state.
    std::vector<Presented> previous = std::move(presented_);
    presented_ = std::move(presented);
    trees_ = std::move(trees);
    if (onPresentationChange) {
        // Matched by key: one that stays under the same key reports nothing. Those that left
        // report false first, then new ones report true.
        const auto holds = [](const std::vector<Presented>& list, const Presented& one) {
            return std::ranges::any_of(list, [&](const Presented& p) { return p.key == one.key; });
        };
        for (const Presented& old : previous) {
            if (!holds(presented_, old)) {
                onPresentationChange({old.style, old.label, false});
            }
        }
        for (const Presented& now : presented_) {
            if (!holds(previous, now)) {
                onPresentationChange({now.style, now.label, true});
            }
        }
    }
    // Actions may mark components or present; the next round of `update` picks that up.
    for (const auto& action : actions) {
        action();
    }
    for (const auto& onDismiss : dismissed) {
        onDismiss();
    }
}

int ViewHost::present(View content, PresentationStyle style, std::string label,
                      std::function<void()> onDismiss) {
    requireMainThread("ViewHost::present");
    // Tokens count up from 1 and this host hands out none twice.
    const int token = nextToken_++;
    direct_.push_back({token, style, std::move(label), std::move(content), std::move(onDismiss),
                       std::make_shared<bool>(true)});
    directChanged_ = true;
    scheduleFrame();
    return token;
}

// An unknown or already removed token does nothing. The entry itself is removed, and its
// `onDismiss` run, in the next `resolve`.
void ViewHost::dismiss(int token) {
    for (Direct& direct : direct_) {
        if (direct.token == token) {
            *direct.shown = false;
            directChanged_ = true;
            scheduleFrame();
        }
    }
}

Rect ViewHost::presentationFrame(PresentationStyle style) const {
    const Size size = configuration_.size;
    if (style == PresentationStyle::fullScreenCover) {
        return {0, 0, size.width, size.height};
    }
    // With the default configuration, the 47 top inset plus the 10 gap put the sheet at y 57, with
    // height 844 − 57 = 787. `std::max` keeps a small canvas from giving a negative height.
    const double top = configuration_.safeAreaInsets.top + kSheetGap;
    return {0, top, size.width, std::max(0.0, size.height - top)};
}

EdgeInsets ViewHost::presentationInsets(PresentationStyle style) const {
    if (style == PresentationStyle::fullScreenCover) {
        return configuration_.safeAreaInsets;
    }
    EdgeInsets insets = configuration_.safeAreaInsets;
    // A sheet starts below the status bar, so it drops only the top inset; a cover spans the
    // screen and keeps them all.
    insets.top = 0;
    return insets;
}

LaidOutView ViewHost::layOut() const {
    Environment environment;
    environment.safeAreaInsets = configuration_.safeAreaInsets;
    environment.displayScale = configuration_.scale;
    const Size size = configuration_.size;

    LaidOutView composed;
    composed.kind = ViewKind::zstack;
    composed.contentFrame = composed.frame = {0, 0, size.width, size.height};
    // Children go bottom to top: the root, then for each presentation an optional dim layer and
    // its card. `frontLayer`'s reverse scan therefore meets the top card first. `layOut` runs only
    // after `resolve`, so the root's tree is there.
    composed.children.push_back(layoutView(trees_.front(), size, environment));
    // `trees_[i + 1]` belongs to `presented_[i]`; the bound on `trees_` keeps the pairs aligned.
    for (std::size_t i = 0; i < presented_.size() && i + 1 < trees_.size(); ++i) {
        const PresentationStyle style = presented_[i].style;
        const Rect frame = presentationFrame(style);
        const std::string& key = presented_[i].key;
        const Animation passage = Animation::easeInOut(kPresentationSeconds);
        if (style == PresentationStyle::sheet) {
            const View dim = color(Color(ColorValue{0, 0, 0, 0.25}))
                                 .ignoresSafeArea()
                                 .transition(Transition::opacity().animation(passage));
            composed.children.push_back(
                layoutView(identified(dim, "dim:" + key), size, environment));
        }
        Environment inside = environment;
        inside.safeAreaInsets = presentationInsets(style);
        // The system's background under the content, to the screen's bottom edge, with a sheet's
        // rounded corners; it comes up from the bottom and goes back down.
        const View backdrop =
            style == PresentationStyle::sheet
                ? roundedRectangle(kSheetCornerRadius, Shape::CornerStyle::continuous)
                      .fill(Color::white())
                      .ignoresSafeArea()
                : color(Color::white()).ignoresSafeArea();
        const View card = zstack({backdrop, trees_[i + 1]})
                              .transition(Transition::move(Edge::bottom).animation(passage));
        // Laid out in the frame's own size and then shifted, so the content's origin is the
        // frame's corner.
        LaidOutView laid = layoutView(identified(card, "card:" + key), frame.size(), inside);
        laid.offsetBy(frame.x, frame.y);
        composed.children.push_back(std::move(laid));
    }
    return composed;
}

const LaidOutView& ViewHost::presentedTree() {
    update();
    const double now = clock_.now();
    // A tree sampled at rest stays as it is until the next commit, whatever the time.
    if (!drawnAt_ || (*drawnAt_ != now && drawnMoves_)) {
        drawn_ = animator_.sample(now);
        drawnAt_ = now;
        drawnMoves_ = animator_.isAnimating(now);
        if (pressedButton_) {
            dimPressed(drawn_, *pressedButton_);
        }
    }
    return drawn_;
}

const LaidOutView& ViewHost::frontLayer() {
    const LaidOutView& drawn = presentedTree();
    // Layers on their way out take no input: the front one is the last that stays.
    for (auto it = drawn.children.rbegin(); it != drawn.children.rend(); ++it) {
        if (!it->leaving) {
            return *it;
        }
    }
    // When every layer is leaving, the whole drawn tree takes input.
    return drawn;
}

Result<const Image*, RenderError> ViewHost::drawFrame() {
    auto drawn =
        Renderer::renderInto(presentedTree(), configuration_.size, configuration_.scale, frame_);
    if (!drawn) {
        return drawn.error();
    }
    return static_cast<const Image*>(drawn.value());
}

Result<Image, RenderError> ViewHost::render() {
    return Renderer::render(presentedTree(), configuration_.size, configuration_.scale);
}

std::vector<ViewHost::PresentationStyle> ViewHost::presentations() const {
    std::vector<PresentationStyle> styles;
    for (const Presented& presented : presented_) {
        styles.push_back(presented.style);
    }
    return styles;
}

void ViewHost::press(Point point) {
    requireMainThread("ViewHost::press");
    // Brings the tree up to date so hit testing sees the current one; any earlier touch record is
    // replaced.
    update();
    touchState_ = std::make_unique<Touch>();
    Touch& touch = *touchState_;
    touch.start = touch.last = point;
    touch.history.push_back({point, clock_.now()});
    const std::vector<GestureTarget> path = gesturesAt(frontLayer(), point);
    bool exclusiveDrag = false;
    // Walking the path from its end, the first tap or button met is the one kept.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        switch (it->kind) {
            case GestureTarget::Kind::tap:
            case GestureTarget::Kind::button:
                if (!touch.tap) {
                    touch.tap = *it;
                }
                break;
            case GestureTarget::Kind::drag: {
                const auto& drag = *it->modifier.get<Modifier::DragGesture>();
                // The innermost drag wins over the drags around it, unless they run alongside.
                if (drag.simultaneous || !exclusiveDrag) {
                    exclusiveDrag = exclusiveDrag || !drag.simultaneous;
                    touch.drags.push_back({*it, false});
                }
                break;
            }
        }
    }
    // Delivered at once with zero travel, so a drag whose minimum distance is 0 begins on press.
    deliver(point, false);
}

void ViewHost::move(Point point) {
    if (!touchState_) {
        return;
    }
    Touch& touch = *touchState_;
    touch.last = point;
    touch.history.push_back({point, clock_.now()});
    // Drops samples older than a tenth of a second but never below two, so the velocity in
    // `deliver` spans roughly the last 0.1 s.
    while (touch.history.size() > 2 && touch.history.front().time < clock_.now() - 0.1) {
        touch.history.pop_front();
    }
    deliver(point, false);
}

void ViewHost::release(Point point) {
    if (!touchState_) {
        return;
    }
    // Records the last point and sends a changed event first; `onEnded` and any tap follow, then
    // the record is dropped.
    move(point);
    deliver(point, true);
    touchState_.reset();
}

void ViewHost::cancelTouch() {
    // No `onEnded` is delivered; the pressed dimming is cleared.
    touchState_.reset();
    showPressed(std::nullopt);
}

void ViewHost::showPressed(std::optional<std::string> identity) {
    // Redraws only when the held button changes, so moves over the same button cost nothing.
    if (identity == pressedButton_) {
        return;
    }
    pressedButton_ = std::move(identity);
    drawnAt_.reset();
    if (onNeedsDisplay) {
        onNeedsDisplay();
    }
}

void ViewHost::deliver(Point point, bool ending) {
    // Gesture actions may change state and end up in another frame; the touch itself is held
    // here, so that it outlives what they do.
    Touch& touch = *touchState_;
    const double travelled = distance(touch.start, point);
    // Only plain taps are bound by the slop; a button still fires if the finger lifts anywhere
    // inside it.
    if (touch.tap && touch.tap->kind == GestureTarget::Kind::tap && travelled > kTapSlop) {
        touch.tapValid = false;
    }

    // Where the finger would come to rest: a tenth of a second's travel, four times over.
    Point velocity{0, 0};
    if (touch.history.size() >= 2) {
        const auto& first = touch.history.front();
        const auto& last = touch.history.back();
        const double span = last.time - first.time;
        // Samples at x 100 at time 0 and x 140 at time 0.08 give 500 points per second; times
        // `kCoast` that adds 125 to the predicted translation.
        if (span > 0) {
            velocity = {(last.point.x - first.point.x) / span,
                        (last.point.y - first.point.y) / span};
        }
    }
    constexpr double kCoast = 0.25;

    // Actions are gathered and run only after the pressed state is set, since they may change
    // state or present.
    std::vector<std::function<void()>> calls;
    for (Touch::Drag& drag : touch.drags) {
        const auto& gesture = *drag.target.modifier.get<Modifier::DragGesture>();
        // A drag begins once the finger is `minimumDistance` from its start. An exclusive drag
        // beginning voids the tap; a simultaneous one leaves it.
        if (!drag.began && travelled >= gesture.minimumDistance) {
            drag.began = true;
            if (!gesture.simultaneous) {
                touch.tapValid = false;
            }
        }
        if (!drag.began) {
            continue;
        }
        DragValue value;
        value.startLocation = drag.target.local(touch.start);
        value.location = drag.target.local(point);
        value.translation = {value.location.x - value.startLocation.x,
                             value.location.y - value.startLocation.y};
        value.predictedEndTranslation = {value.translation.width + velocity.x * kCoast,
                                         value.translation.height + velocity.y * kCoast};
        value.predictedEndLocation = {value.startLocation.x + value.predictedEndTranslation.width,
                                      value.startLocation.y + value.predictedEndTranslation.height};
        value.time = clock_.now();
        value.size = drag.target.region.size();
        const auto& action = ending ? gesture.onEnded : gesture.onChanged;
        if (action) {
            calls.push_back([action, value] { action(value); });
        }
    }
    if (ending && touch.tap && touch.tapValid) {
        const bool fires = touch.tap->kind == GestureTarget::Kind::button
                               ? touch.tap->contains(point)
                               : travelled <= kTapSlop;
        if (fires) {
            if (const auto* tap = touch.tap->modifier.get<Modifier::TapGesture>();
                tap && tap->action) {
                calls.push_back(tap->action);
            } else if (const auto* button = touch.tap->modifier.get<Modifier::ButtonAction>();
                       button && button->action) {
                calls.push_back(button->action);
            }
        }
    }
    // The dimming follows the finger: it goes when the finger leaves the button, comes back if the
    // finger returns, and ends on release.
    const bool holdsButton = !ending && touch.tap && touch.tapValid &&
                             touch.tap->kind == GestureTarget::Kind::button &&
                             touch.tap->contains(point);
    showPressed(holdsButton ? std::optional<std::string>(touch.tap->identity) : std::nullopt);
    for (const auto& call : calls) {
        call();
    }
}

void ViewHost::scroll(Point point, double deltaX, double deltaY) {
    requireMainThread("ViewHost::scroll");
    const std::vector<GestureTarget> path = gesturesAt(frontLayer(), point);
    // The first target with a wheel handler, walking from the path's end, takes the whole delta;
    // the others get nothing.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (it->onWheel) {
            it->onWheel(deltaX, deltaY);
            return;
        }
    }
}

}  // namespace platform::ui
