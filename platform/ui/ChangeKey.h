#pragma once

// A value of any type that can be compared for equality with another: what an on-change action or
// an animation watches. Values of two different types are unequal. A value; any thread, but the
// watched value is read where the view was built.

#include <memory>
#include <typeinfo>
#include <utility>

namespace platform::ui {

class ChangeKey {
  public:
    ChangeKey() = default;

    template <class T>
    explicit ChangeKey(T value)
        : value_(std::make_shared<const T>(std::move(value))),
          type_(&typeid(T)),
          equals_([](const void* a, const void* b) {
              return *static_cast<const T*>(a) == *static_cast<const T*>(b);
          }) {}

    bool empty() const { return value_ == nullptr; }

    // The watched value, when it is of type T.
    template <class T>
    const T* get() const {
        return type_ != nullptr && *type_ == typeid(T) ? static_cast<const T*>(value_.get())
                                                       : nullptr;
    }

    friend bool operator==(const ChangeKey& a, const ChangeKey& b) {
        if (a.value_ == nullptr || b.value_ == nullptr) {
            return a.value_ == b.value_;
        }
        return *a.type_ == *b.type_ && a.equals_(a.value_.get(), b.value_.get());
    }

  private:
    std::shared_ptr<const void> value_;
    const std::type_info* type_ = nullptr;
    bool (*equals_)(const void*, const void*) = nullptr;
};

}  // namespace platform::ui
