#pragma once

// The test's own connection to an X server: finds a window by its title, reads the screen's pixels
// as the server holds them, and sends input through the server as a user would (XTest) or as a
// window manager does (a close request). It keeps Xlib's names out of the tests.
//
// Threads: one thread at a time; the window under test keeps its own connection.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Result.h"

namespace testsupport {

class XScreen {
  public:
    struct Rgb {
        int red = 0;
        int green = 0;
        int blue = 0;
        friend bool operator==(const Rgb&, const Rgb&) = default;
    };
    // A top-level window: its id, where it is on the screen and its size in pixels.
    struct Place {
        unsigned long window = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    // Pixels of the screen, row by row.
    struct Shot {
        int width = 0;
        int height = 0;
        std::vector<Rgb> pixels;
        Rgb at(int x, int y) const { return pixels.at(static_cast<std::size_t>(y * width + x)); }
    };

    static platform::Result<std::unique_ptr<XScreen>, std::string> connect(
        const std::string& display);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // The window shown with that title, if one is.
    std::optional<Place> find(const std::string& title);
    // The screen's pixels under `place`.
    Shot shoot(const Place& place);
    // Moves the pointer to (x, y) of the screen, then presses and releases the first button.
    void click(int x, int y);
    // Presses the first button at (x1, y1), moves the pointer to (x2, y2) in `steps` even steps
    // while holding it, and lets go there.
    void drag(int x1, int y1, int x2, int y2, int steps);
    // Moves the pointer to (x, y) and turns the wheel down (towards the user) by `notches`.
    void wheelDown(int x, int y, int notches);
    // Moves the pointer to (x, y) (a window there gets the keys) and types Escape.
    void pressEscape(int x, int y);
    // Asks `window` to close, as a window manager's close button does.
    void requestClose(unsigned long window);

  private:
    struct Connection;
    explicit XScreen(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
};

}  // namespace testsupport
