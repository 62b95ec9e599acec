#pragma once

// A view's state: a value that the view graph keeps for a component across evaluations of its
// body, by the component's place in the tree, and drops when the component leaves the tree. Writing
// it makes the component's body run again at the next frame. Handles are cheap copies of one slot;
// they stay valid after the component has left (writes then change nothing on screen). Used on the
// main thread.

#include <functional>
#include <memory>
#include <utility>

#include "platform/ui/Binding.h"

namespace platform::ui {

namespace detail {
struct ElementLink;
// Marks the component that owns a slot for evaluation, with the animation of the change.
void invalidate(const std::weak_ptr<ElementLink>& owner);
}  // namespace detail

struct StateSlot {
    virtual ~StateSlot() = default;
    std::weak_ptr<detail::ElementLink> owner;
};

template <class T>
class State {
  public:
    struct Slot : StateSlot {
        explicit Slot(T initial) : value(std::move(initial)) {}
        T value;
    };

    explicit State(std::shared_ptr<Slot> slot) : slot_(std::move(slot)) {}

    const T& get() const { return slot_->value; }
    void set(T value) const {
        slot_->value = std::move(value);
        detail::invalidate(slot_->owner);
    }
    Binding<T> binding() const {
        auto slot = slot_;
        return Binding<T>([slot] { return slot->value; },
                          [slot](T value) {
                              slot->value = std::move(value);
                              detail::invalidate(slot->owner);
                          });
    }

  private:
    std::shared_ptr<Slot> slot_;
};

}  // namespace platform::ui
