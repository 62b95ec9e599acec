#pragma once

// Moves a host's drawn tree from one laid-out tree to the next over time. Each new tree is
// committed with the animation of the changes that made it (if any); every view is matched with
// the view of the same identity in the tree as it is drawn at that moment, and each of its
// animatable values (frames, colours, opacities, rotations) that changed gets a track from where
// it is drawn now to its new value, with the animation that applies to it: an animation modifier
// around it whose watched value changed, else the change's own. A value that changes without an
// animation jumps, and its track ends. A view that comes into the tree moves in by its transition
// (fading when it has none); one that leaves stays in the drawn tree, taking no input, until its
// transition has moved it out. Sampling only interpolates: no body runs and nothing is laid out.
// Main thread.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Animation.h"
#include "platform/ui/LaidOutView.h"
#include "platform/ui/Transition.h"

namespace platform::ui {

class Animator {
  public:
    // The first tree committed is simply there; every later one moves from the tree as drawn.
    void commit(LaidOutView model, std::optional<Animation> animation, double now,
                const Rect& canvas);
    // The tree as drawn at `now`: the last one committed, as it is, while nothing moves.
    LaidOutView sample(double now) const;
    bool isAnimating(double now) const;

  private:
    struct ElementTrack {
        double from = 0;
        double to = 0;
        Animation animation = Animation::defaultAnimation();
        double start = 0;
    };
    struct NodeTracks {
        std::string shape;
        std::vector<std::optional<ElementTrack>> elements;
    };
    struct Passage {
        Transition transition;
        Animation animation = Animation::defaultAnimation();
        double start = 0;
        // How far the edge's move takes the view, in points.
        double dx = 0;
        double dy = 0;
    };
    struct Ghost {
        std::string parent;
        std::string identity;
        std::size_t index = 0;
        LaidOutView subtree;
        Passage passage;
    };
    struct Walk;

    void apply(LaidOutView& view, const std::string& identity, double now) const;
    void forget(double now);

    LaidOutView model_;
    bool hasModel_ = false;
    Rect canvas_;
    std::unordered_map<std::string, NodeTracks> tracks_;
    std::unordered_map<std::string, Passage> entering_;
    std::vector<Ghost> ghosts_;
};

}  // namespace platform::ui
