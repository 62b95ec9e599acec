#include "platform/window/LateWakeUps.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <mutex>

namespace platform::ui {

namespace {

XErrorHandler xlibDefault = nullptr;

int dropLateWakeUps(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0;
    }
    return xlibDefault(display, error);
}

}  // namespace

void tolerateLateWakeUps() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A null handler puts Xlib's default back; the next call hands it over.
        XSetErrorHandler(nullptr);
        xlibDefault = XSetErrorHandler(nullptr);
    });
    XSetErrorHandler(dropLateWakeUps);
}

}  // namespace platform::ui
