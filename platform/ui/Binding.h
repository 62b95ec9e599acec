#pragma once

// Read and write access to a value that lives elsewhere: a view's state, an observable object's
// published property, or a constant. A value holding two functions; it is used on the main thread,
// where the values it reaches live.

#include <functional>
#include <memory>
#include <utility>

namespace platform::ui {

template <class T>
class Binding {
  public:
    Binding(std::function<T()> get, std::function<void(T)> set)
        : get_(std::move(get)), set_(std::move(set)) {}

    // A binding that always reads `value` and ignores writes.
    static Binding constant(T value) {
        return Binding([value] { return value; }, [](T) {});
    }
    // A binding to a value that the binding itself keeps, for tests and previews.
    static Binding stored(T initial) {
        auto value = std::make_shared<T>(std::move(initial));
        return Binding([value] { return *value; }, [value](T newValue) { *value = newValue; });
    }

    T get() const { return get_(); }
    void set(T value) const { set_(std::move(value)); }

  private:
    std::function<T()> get_;
    std::function<void(T)> set_;
};

}  // namespace platform::ui
