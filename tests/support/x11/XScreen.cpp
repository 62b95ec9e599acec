#include "tests/support/x11/XScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <bit>

namespace testsupport {

struct XScreen::Connection {
    explicit Connection(Display* display) : display(display) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { XCloseDisplay(display); }

    Display* display;
};

platform::Result<std::unique_ptr<XScreen>, std::string> XScreen::connect(
    const std::string& display) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        return "cannot connect to the X server at " + display;
    }
    auto owned = std::make_unique<Connection>(connection);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(connection, &event, &error, &major, &minor)) {
        return "the X server at " + display + " has no XTEST extension";
    }
    return std::unique_ptr<XScreen>(new XScreen(std::move(owned)));
}

XScreen::XScreen(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

XScreen::~XScreen() = default;

std::optional<XScreen::Place> XScreen::find(const std::string& title) {
    Display* display = connection_->display;
    const ::Window root = DefaultRootWindow(display);
    ::Window rootReturn = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) == 0) {
        return std::nullopt;
    }
    std::optional<Place> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (title == name && XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable) {
                int x = 0;
                int y = 0;
                ::Window child = 0;
                XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child);
                found = Place{children[i], x, y, attributes.width, attributes.height};
            }
            XFree(name);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

XScreen::Shot XScreen::shoot(const Place& place) {
    Display* display = connection_->display;
    XImage* image = XGetImage(display, DefaultRootWindow(display), place.x, place.y,
                              static_cast<unsigned>(place.width),
                              static_cast<unsigned>(place.height), AllPlanes, ZPixmap);
    Shot shot;
    if (image == nullptr) {
        return shot;
    }
    auto channel = [](unsigned long pixel, unsigned long mask) {
        return static_cast<int>((pixel & mask) >> std::countr_zero(mask));
    };
    shot.width = place.width;
    shot.height = place.height;
    for (int y = 0; y < place.height; ++y) {
        for (int x = 0; x < place.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            shot.pixels.push_back({channel(pixel, image->red_mask),
                                   channel(pixel, image->green_mask),
                                   channel(pixel, image->blue_mask)});
        }
    }
    XDestroyImage(image);
    return shot;
}

void XScreen::click(int x, int y) {
    Display* display = connection_->display;
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

void XScreen::drag(int x1, int y1, int x2, int y2, int steps) {
    Display* display = connection_->display;
    XTestFakeMotionEvent(display, DefaultScreen(display), x1, y1, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    for (int step = 1; step <= steps; ++step) {
        XTestFakeMotionEvent(display, DefaultScreen(display), x1 + (x2 - x1) * step / steps,
                             y1 + (y2 - y1) * step / steps, CurrentTime);
    }
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

void XScreen::wheelDown(int x, int y, int notches) {
    Display* display = connection_->display;
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    // The X server's wheel is buttons 4 (up) and 5 (down), a click per notch.
    for (int notch = 0; notch < notches; ++notch) {
        XTestFakeButtonEvent(display, 5, True, CurrentTime);
        XTestFakeButtonEvent(display, 5, False, CurrentTime);
    }
    XSync(display, False);
}

void XScreen::pressEscape(int x, int y) {
    Display* display = connection_->display;
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
    XTestFakeKeyEvent(display, escape, True, CurrentTime);
    XTestFakeKeyEvent(display, escape, False, CurrentTime);
    XSync(display, False);
}

void XScreen::requestClose(unsigned long window) {
    Display* display = connection_->display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

}  // namespace testsupport
