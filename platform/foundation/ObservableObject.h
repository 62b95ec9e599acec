#pragma once

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>
#include <vector>

#include "platform/foundation/Published.h"

namespace platform {

// An object whose published properties views observe: `objectWillChange` announces, before the
// property holds its new value, every change of each property the object `publishes`. A view that
// observes the object is evaluated again at its next frame.
//
// Threads: as for `Published`: changes are made on the main thread, and observers run there.
class ObservableObject {
  public:
    ObservableObject() = default;
    ObservableObject(const ObservableObject&) = delete;
    ObservableObject& operator=(const ObservableObject&) = delete;
    virtual ~ObservableObject() = default;

    boost::signals2::signal<void()> objectWillChange;

  protected:
    // Makes every change of `property`, a member of the derived object, announce the object's.
    template <class T>
    void publishes(Published<T>& property) {
        connections_.emplace_back(
            property.willChange.connect([this](const T&) { objectWillChange(); }));
    }

  private:
    std::vector<boost::signals2::scoped_connection> connections_;
};

}  // namespace platform
