#pragma once

// The retained side of the view layer: it stands each component's body in for the component, keeps
// each component's state by the component's place in the tree (its position among its siblings or
// the id it was given, and its type), and finds what changed from one resolution to the next.
//
// A resolution walks the given roots. A component is evaluated when it is new, when it was marked
// (its state was written, an object it observes announced a change) or when the component around
// it was evaluated in this resolution; otherwise its last body is used again. What it returns has
// no components left and every node carries its identity. `finish` then drops the state of every
// component that no resolution of the pass reached and gives the actions to run: on-appear actions
// of views new to the tree and on-change actions whose watched value changed, in tree order.
//
// Threads: the main thread only. Marks may come from state writes anywhere on the main thread,
// also from inside a body or an action; `onInvalidate` is called for each.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Animation.h"
#include "platform/ui/EnvironmentValues.h"
#include "platform/ui/Modifier.h"
#include "platform/ui/State.h"
#include "platform/ui/View.h"

namespace platform::ui {

namespace detail {
struct Element;
struct ElementLink;
}  // namespace detail

class ViewGraph {
  public:
    // A sheet or cover that a resolved tree asks for.
    struct PresentationRequest {
        // Where its modifier sits: the same from one resolution to the next.
        std::string key;
        Modifier::Presentation::Style style = Modifier::Presentation::Style::sheet;
        Binding<bool> isPresented = Binding<bool>::constant(false);
        std::function<View()> content;
        // The environment where the modifier sits.
        EnvironmentValues environment;
        // Its modifier came from a body evaluated in this resolution: its content is to be made
        // anew.
        bool fresh = false;
    };

    ViewGraph();
    ~ViewGraph();
    ViewGraph(const ViewGraph&) = delete;
    ViewGraph& operator=(const ViewGraph&) = delete;

    // Called whenever a component is marked for evaluation.
    std::function<void()> onInvalidate;

    // Starts a pass of resolutions.
    void begin();
    // Resolves one root of the pass under the identity `name`; the sheets and covers that hold
    // true are added to `presentations`. A `fresh` root is new: its components are evaluated as if
    // their parent had been. A `forced` one is evaluated whole, for its environment changed.
    View resolve(const View& root, const std::string& name, const EnvironmentValues& environment,
                 std::vector<PresentationRequest>& presentations, bool fresh, bool forced = false);
    // Ends the pass: drops what was not reached, and gives the actions to run.
    std::vector<std::function<void()>> finish();

    // Whether some component waits for evaluation.
    bool hasMarks() const;
    // The animation that the marks since the last call were made with, if any was; the marks made
    // inside `withAnimation` carry one.
    std::optional<Animation> takeAnimation();

  private:
    friend void detail::invalidate(const std::weak_ptr<detail::ElementLink>& owner);
    struct Walk;

    View resolveNode(const View& view, const std::string& identity,
                     const EnvironmentValues& environment, bool fresh, Walk& walk);
    bool forced_ = false;
    void mark(const std::string& identity);

    std::map<std::string, std::unique_ptr<detail::Element>> elements_;
    std::set<std::string> marked_;
    std::optional<Animation> pendingAnimation_;
    std::uint64_t pass_ = 0;

    // What the last pass saw: the views with appear actions, the watched values.
    std::set<std::string> appeared_;
    std::map<std::string, ChangeKey> watched_;
    // This pass's.
    std::set<std::string> appearing_;
    std::map<std::string, ChangeKey> watching_;
    std::vector<std::function<void()>> actions_;
};

}  // namespace platform::ui
