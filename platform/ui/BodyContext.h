#pragma once

// What a component's body is given: its state by name, the objects it observes and the
// environment where it sits. One context serves one evaluation of one body, on the main thread;
// keep the `State` handles it gives, not the context.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/foundation/ObservableObject.h"
#include "platform/foundation/Published.h"
#include "platform/ui/EnvironmentValues.h"
#include "platform/ui/State.h"

namespace platform::ui {

namespace detail {
struct Element;
}

class BodyContext {
  public:
    BodyContext(detail::Element& element, const EnvironmentValues& environment);
    BodyContext(const BodyContext&) = delete;
    BodyContext& operator=(const BodyContext&) = delete;

    // The state slot `name` of this component: made with `initial` the first time, and the same
    // slot, holding what was last written, at every later evaluation while the component stays.
    template <class T>
    State<T> state(std::string_view name, T initial) {
        return stateWith<T>(name, [&initial] { return std::move(initial); });
    }
    // The same, the first value made by `make` only when the slot is made.
    template <class T, class Make>
    State<T> stateWith(std::string_view name, Make&& make) {
        std::shared_ptr<StateSlot>& slot = slotNamed(name);
        if (!slot) {
            slot = std::make_shared<typename State<T>::Slot>(make());
            adopt(*slot);
        }
        auto typed = std::dynamic_pointer_cast<typename State<T>::Slot>(slot);
        if (!typed) {
            throw std::logic_error("state " + std::string(name) + " read as another type");
        }
        return State<T>(std::move(typed));
    }

    // The body runs again after every change the object announces, for as long as this
    // evaluation's view stands.
    void observe(ObservableObject& object);
    // The property's value; the body runs again after every change of it.
    template <class T>
    T observe(const Published<T>& property) {
        subscribe(const_cast<Published<T>&>(property).willChange.connect(
            [link = link()](const T&) { detail::invalidate(link); }));
        return property.get();
    }

    const EnvironmentValues& environment() const { return environment_; }

  private:
    std::shared_ptr<StateSlot>& slotNamed(std::string_view name);
    void adopt(StateSlot& slot);
    std::weak_ptr<detail::ElementLink> link() const;
    void subscribe(boost::signals2::connection connection);

    detail::Element& element_;
    const EnvironmentValues& environment_;
};

}  // namespace platform::ui
