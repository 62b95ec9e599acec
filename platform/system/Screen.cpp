/*
 * Keeps one screen for the whole process, whose bounds any thread may read or set, each access
 * taken under its mutex.
 */
#include "platform/system/Screen.h"

#include "platform/dispatch/Immortal.h"

namespace platform::system {

Screen& Screen::main() {
    static Immortal<Screen> screen;
    return screen.get();
}

Screen::Bounds Screen::bounds() const {
    std::lock_guard lock(mutex_);
    return bounds_;
}

void Screen::setBounds(Bounds bounds) {
    std::lock_guard lock(mutex_);
    bounds_ = bounds;
}

}  // namespace platform::system
