#include "platform/ui/Animator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/ui/ViewNode.h"

namespace platform::ui {

namespace {

// The animatable values of one view, flat, and a text that tells which values there are: two
// views whose shapes differ are not interpolated.
struct Values {
    std::string shape;
    std::vector<double> values;

    void rect(const Rect& r) { values.insert(values.end(), {r.x, r.y, r.width, r.height}); }
    void color(char tag, const std::optional<ColorValue>& c) {
        shape += tag;
        if (c) {
            shape += '+';
            values.insert(values.end(), {c->red, c->green, c->blue, c->alpha});
        }
    }
};

Values valuesOf(const LaidOutView& view) {
    Values out;
    out.shape = std::to_string(static_cast<int>(view.kind)) + ":";
    out.rect(view.contentFrame);
    out.rect(view.frame);
    out.color('f', view.fill);
    out.color('s', view.strokeColor);
    out.color('t', view.text ? std::optional<ColorValue>(view.text->color) : std::nullopt);
    for (const LaidOutView::Layer& layer : view.layers) {
        out.shape += std::to_string(static_cast<int>(layer.modifier.kind()));
        out.rect(layer.inner);
        out.rect(layer.outer);
        out.rect(layer.painted);
        out.color('c', layer.color);
        if (const auto* opacity = layer.modifier.get<Modifier::Opacity>()) {
            out.values.push_back(opacity->amount);
        } else if (const auto* rotation = layer.modifier.get<Modifier::RotationEffect>()) {
            out.values.push_back(rotation->degrees);
        }
    }
    return out;
}

void writeValues(LaidOutView& view, const std::vector<double>& values) {
    std::size_t at = 0;
    auto rect = [&](Rect& r) {
        r = {values[at], values[at + 1], values[at + 2], values[at + 3]};
        at += 4;
    };
    auto color = [&](std::optional<ColorValue>& c) {
        if (c) {
            c = ColorValue{values[at], values[at + 1], values[at + 2], values[at + 3]};
            at += 4;
        }
    };
    rect(view.contentFrame);
    rect(view.frame);
    color(view.fill);
    color(view.strokeColor);
    if (view.text) {
        std::optional<ColorValue> textColor = view.text->color;
        color(textColor);
        view.text->color = *textColor;
    }
    for (LaidOutView::Layer& layer : view.layers) {
        rect(layer.inner);
        rect(layer.outer);
        rect(layer.painted);
        color(layer.color);
        if (auto* opacity = std::get_if<Modifier::Opacity>(&layer.modifier.value)) {
            opacity->amount = values[at++];
        } else if (auto* rotation = std::get_if<Modifier::RotationEffect>(&layer.modifier.value)) {
            rotation->degrees = values[at++];
        }
    }
}

void markLeaving(LaidOutView& view) {
    view.leaving = true;
    for (LaidOutView::Layer& layer : view.layers) {
        for (LaidOutView& behind : layer.background) {
            markLeaving(behind);
        }
    }
    for (LaidOutView& child : view.children) {
        markLeaving(child);
    }
}

const Transition* transitionOf(const LaidOutView& view) {
    for (auto it = view.layers.rbegin(); it != view.layers.rend(); ++it) {
        if (const auto* transition = it->modifier.get<Modifier::ViewTransition>()) {
            return &transition->transition;
        }
    }
    return nullptr;
}

// How far `edge` is from the view: the move that takes it just beyond that edge of the canvas.
std::pair<double, double> edgeMove(const std::optional<Edge>& edge, const Rect& frame,
                                   const Rect& canvas) {
    if (!edge) {
        return {0, 0};
    }
    switch (*edge) {
        case Edge::top:
            return {0, canvas.minY() - frame.maxY()};
        case Edge::bottom:
            return {0, canvas.maxY() - frame.minY()};
        case Edge::leading:
            return {canvas.minX() - frame.maxX(), 0};
        case Edge::trailing:
            return {canvas.maxX() - frame.minX(), 0};
        default:
            return {0, 0};
    }
}

// Calls `visit(inner, identity, child)` with each view inside `view`, matched by the identity the
// view graph gave it, else by its place: first the views of its backgrounds and overlays (their
// place is their modifier's, "/bg" and its index; `child` is none), then its children (`child` is
// their index). Children that are leaving keep their own identity and take no place among their
// siblings, so that the others keep theirs. A named view's identity is passed as it is, uncopied.
template <class View, class Visit>
void eachChild(View& view, const std::string& identity, Visit&& visit) {
    std::string place;
    auto identityOf = [&place](const LaidOutView& inner, auto&& name) -> const std::string& {
        const std::string& own = inner.view.node().identity;
        if (!own.empty()) {
            return own;
        }
        place = name();
        return place;
    };
    for (std::size_t layer = 0; layer < view.layers.size(); ++layer) {
        for (auto& behind : view.layers[layer].background) {
            visit(behind,
                  identityOf(behind, [&] { return identity + "/bg" + std::to_string(layer); }),
                  std::optional<std::size_t>());
        }
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < view.children.size(); ++i) {
        auto& child = view.children[i];
        if (child.leaving) {
            visit(child,
                  identityOf(child, [&] { return identity + "/leaving/" + std::to_string(i); }),
                  std::optional<std::size_t>(i));
            continue;
        }
        visit(child, identityOf(child, [&] { return identity + "/" + std::to_string(at); }),
              std::optional<std::size_t>(i));
        ++at;
    }
}

void indexTree(const LaidOutView& view, const std::string& identity,
               std::unordered_map<std::string, const LaidOutView*>& index) {
    index.emplace(identity, &view);
    eachChild(view, identity,
              [&index](const LaidOutView& inner, const std::string& id,
                       std::optional<std::size_t>) { indexTree(inner, id, index); });
}

}  // namespace

struct Animator::Walk {
    std::unordered_map<std::string, const LaidOutView*> before;
    std::unordered_set<std::string> seen;
    bool initial = false;
};

void Animator::commit(LaidOutView model, std::optional<Animation> animation, double now,
                      const Rect& canvas) {
    canvas_ = canvas;
    // What is drawn now is where every change starts from: the model itself while nothing moves.
    LaidOutView moving;
    const LaidOutView* drawn = &model_;
    Walk walk;
    walk.initial = !hasModel_;
    if (hasModel_) {
        if (isAnimating(now)) {
            moving = sample(now);
            drawn = &moving;
        }
        indexTree(*drawn, "", walk.before);
    }

    std::function<void(const LaidOutView&, const std::string&, std::optional<Animation>, bool)>
        visit = [&](const LaidOutView& view, const std::string& identity,
                    std::optional<Animation> inherited, bool parentEntering) {
            walk.seen.insert(identity);
            const auto found = walk.before.find(identity);
            const LaidOutView* old = found != walk.before.end() ? found->second : nullptr;

            // An animation modifier whose value changed since the drawn tree decides for the view.
            std::optional<Animation> effective = inherited;
            if (old != nullptr) {
                std::vector<const Modifier::AnimationWatch*> oldWatches;
                for (const auto& layer : old->layers) {
                    if (const auto* watch = layer.modifier.get<Modifier::AnimationWatch>()) {
                        oldWatches.push_back(watch);
                    }
                }
                std::size_t n = 0;
                for (auto it = view.layers.rbegin(); it != view.layers.rend(); ++it) {
                    if (const auto* watch = it->modifier.get<Modifier::AnimationWatch>()) {
                        const std::size_t position = oldWatches.size() - 1 - n;
                        if (n < oldWatches.size() &&
                            !(oldWatches[position]->value == watch->value)) {
                            effective = watch->animation;
                        }
                        ++n;
                    }
                }
            }

            bool entering = false;
            if (old == nullptr && !parentEntering) {
                entering = true;
                const Transition* transition = transitionOf(view);
                const Transition chosen = transition ? *transition : Transition::opacity();
                const std::optional<Animation> passage =
                    chosen.ownAnimation() ? chosen.ownAnimation() : effective;
                if (!walk.initial && passage) {
                    const auto [dx, dy] = edgeMove(chosen.edge(), view.frame, canvas_);
                    entering_[identity] = Passage{chosen, *passage, now, dx, dy};
                }
            }
            if (old != nullptr) {
                entering_.erase(identity);
                const Values before = valuesOf(*old);
                const Values after = valuesOf(view);
                const auto found = tracks_.find(identity);
                // Most views do not move from one tree to the next: they need no tracks.
                if (found == tracks_.end() && before.shape == after.shape &&
                    before.values == after.values) {
                    eachChild(view, identity,
                              [&](const LaidOutView& inner, const std::string& id,
                                  std::optional<std::size_t>) {
                                  visit(inner, id, effective, entering || parentEntering);
                              });
                    return;
                }
                NodeTracks& tracks = found != tracks_.end() ? found->second : tracks_[identity];
                if (before.shape != after.shape || tracks.shape != after.shape) {
                    tracks.elements.assign(after.values.size(), std::nullopt);
                    tracks.shape = after.shape;
                }
                if (before.shape == after.shape) {
                    for (std::size_t i = 0; i < after.values.size(); ++i) {
                        const double to = after.values[i];
                        std::optional<ElementTrack>& track = tracks.elements[i];
                        const bool changed = before.values[i] != to && !(track && track->to == to);
                        if (!changed) {
                            continue;
                        }
                        if (effective) {
                            track = ElementTrack{before.values[i], to, *effective, now};
                        } else {
                            track.reset();
                        }
                    }
                }
            }
            eachChild(
                view, identity,
                [&](const LaidOutView& inner, const std::string& id, std::optional<std::size_t>) {
                    visit(inner, id, effective, entering || parentEntering);
                });
        };
    visit(model, "", animation, false);

    // What was drawn and is no longer in the tree leaves by its transition, when the change is
    // animated; the outermost view that leaves carries the ones inside it. A background or overlay
    // goes with its modifier at once: no place is left to draw it in.
    if (!walk.initial) {
        std::function<void(const LaidOutView&, const std::string&)> leave =
            [&](const LaidOutView& view, const std::string& identity) {
                eachChild(view, identity,
                          [&](const LaidOutView& child, const std::string& id,
                              std::optional<std::size_t> index) {
                              if (child.leaving) {
                                  return;
                              }
                              if (walk.seen.contains(id)) {
                                  leave(child, id);
                                  return;
                              }
                              if (!index) {
                                  return;
                              }
                              const Transition* transition = transitionOf(child);
                              const Transition chosen =
                                  transition ? *transition : Transition::opacity();
                              const std::optional<Animation> passage =
                                  chosen.ownAnimation() ? chosen.ownAnimation() : animation;
                              if (!passage) {
                                  return;
                              }
                              LaidOutView subtree = child;
                              markLeaving(subtree);
                              const auto [dx, dy] = edgeMove(chosen.edge(), child.frame, canvas_);
                              ghosts_.push_back({identity, id, *index, std::move(subtree),
                                                 Passage{chosen, *passage, now, dx, dy}});
                          });
            };
        leave(*drawn, "");
        // A view that came back is no ghost.
        std::erase_if(ghosts_,
                      [&walk](const Ghost& ghost) { return walk.seen.contains(ghost.identity); });
    }
    // Tracks of views that are gone go with them.
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        it = walk.seen.contains(it->first) ? std::next(it) : tracks_.erase(it);
    }
    model_ = std::move(model);
    hasModel_ = true;
    forget(now);
}

void Animator::apply(LaidOutView& view, const std::string& identity, double now) const {
    if (const auto found = tracks_.find(identity); found != tracks_.end()) {
        Values values = valuesOf(view);
        if (values.shape == found->second.shape) {
            bool moved = false;
            for (std::size_t i = 0; i < values.values.size(); ++i) {
                const auto& track = found->second.elements[i];
                if (track && !track->animation.isFinished(now - track->start)) {
                    values.values[i] =
                        track->from +
                        (track->to - track->from) * track->animation.progress(now - track->start);
                    moved = true;
                }
            }
            if (moved) {
                writeValues(view, values.values);
            }
        }
    }
    eachChild(view, identity,
              [this, now](LaidOutView& inner, const std::string& id, std::optional<std::size_t>) {
                  apply(inner, id, now);
              });
    if (const auto found = entering_.find(identity); found != entering_.end()) {
        const Passage& passage = found->second;
        const double elapsed = now - passage.start;
        if (!passage.animation.isFinished(elapsed)) {
            const double progress = passage.animation.progress(elapsed);
            view.offsetBy(passage.dx * (1 - progress), passage.dy * (1 - progress));
            if (passage.transition.fades()) {
                view.presentationOpacity *= std::clamp(progress, 0.0, 1.0);
            }
        }
    }
}

LaidOutView Animator::sample(double now) const {
    // At rest every track has ended: the tree is drawn as it was laid out.
    if (!isAnimating(now)) {
        return model_;
    }
    LaidOutView drawn = model_;
    if (!tracks_.empty() || !entering_.empty()) {
        apply(drawn, "", now);
    }
    for (const Ghost& ghost : ghosts_) {
        const double elapsed = now - ghost.passage.start;
        if (ghost.passage.animation.isFinished(elapsed)) {
            continue;
        }
        // Its parent as drawn, found by identity; the root when the parent went too.
        std::function<LaidOutView*(LaidOutView&, const std::string&)> find =
            [&](LaidOutView& view, const std::string& identity) -> LaidOutView* {
            if (identity == ghost.parent) {
                return &view;
            }
            LaidOutView* found = nullptr;
            eachChild(view, identity,
                      [&](LaidOutView& inner, const std::string& id, std::optional<std::size_t>) {
                          if (found == nullptr && !inner.leaving) {
                              found = find(inner, id);
                          }
                      });
            return found;
        };
        LaidOutView* parent = find(drawn, "");
        if (parent == nullptr) {
            parent = &drawn;
        }
        LaidOutView leaving = ghost.subtree;
        const double progress = ghost.passage.animation.progress(elapsed);
        leaving.offsetBy(ghost.passage.dx * progress, ghost.passage.dy * progress);
        if (ghost.passage.transition.fades()) {
            leaving.presentationOpacity *= std::clamp(1 - progress, 0.0, 1.0);
        }
        const std::size_t at = std::min(ghost.index, parent->children.size());
        parent->children.insert(parent->children.begin() + static_cast<std::ptrdiff_t>(at),
                                std::move(leaving));
    }
    return drawn;
}

void Animator::forget(double now) {
    // A view whose tracks have all ended needs none: it is drawn as laid out, and its next change
    // starts from there.
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        bool moving = false;
        for (auto& track : it->second.elements) {
            if (track && track->animation.isFinished(now - track->start)) {
                track.reset();
            }
            moving = moving || track.has_value();
        }
        it = moving ? std::next(it) : tracks_.erase(it);
    }
    std::erase_if(entering_, [now](const auto& entry) {
        return entry.second.animation.isFinished(now - entry.second.start);
    });
    std::erase_if(ghosts_, [now](const Ghost& ghost) {
        return ghost.passage.animation.isFinished(now - ghost.passage.start);
    });
}

bool Animator::isAnimating(double now) const {
    for (const auto& [identity, tracks] : tracks_) {
        for (const auto& track : tracks.elements) {
            if (track && !track->animation.isFinished(now - track->start)) {
                return true;
            }
        }
    }
    for (const auto& [identity, passage] : entering_) {
        if (!passage.animation.isFinished(now - passage.start)) {
            return true;
        }
    }
    for (const Ghost& ghost : ghosts_) {
        if (!ghost.passage.animation.isFinished(now - ghost.passage.start)) {
            return true;
        }
    }
    return false;
}

}  // namespace platform::ui
