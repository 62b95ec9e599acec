#pragma once

// How a view comes into the tree and leaves it, when the change is animated: from and to an edge
// of the screen, fading, or both; optionally with an animation of its own that is used even when
// the change that brings the view was not animated. A plain value; any thread.

#include <optional>

#include "platform/ui/Animation.h"
#include "platform/ui/Edge.h"

namespace platform::ui {

class Transition {
  public:
    static Transition opacity() {
        Transition fade;
        fade.fades_ = true;
        return fade;
    }
    // Comes in from `edge` of the screen and leaves towards it: just beyond the edge at the start
    // of an insertion and at the end of a removal.
    static Transition move(Edge edge) {
        Transition moving;
        moving.edge_ = edge;
        return moving;
    }

    Transition animation(Animation animation) const {
        Transition own = *this;
        own.animation_ = animation;
        return own;
    }

    bool fades() const { return fades_; }
    const std::optional<Edge>& edge() const { return edge_; }
    const std::optional<Animation>& ownAnimation() const { return animation_; }

    friend bool operator==(const Transition&, const Transition&) = default;

  private:
    bool fades_ = false;
    std::optional<Edge> edge_;
    std::optional<Animation> animation_;
};

}  // namespace platform::ui
