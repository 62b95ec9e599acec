#pragma once

// The values a component's body reads from where it sits: how to dismiss the presentation it is
// shown in, how to open an address, the screen, its safe areas and the kind of device. The host
// sets them for its root, a presentation sets its own dismiss action for its content, and the
// environment modifier changes them for what lies inside. Values; read and called on the main
// thread.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/foundation/UserInterfaceIdiom.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/Rect.h"

namespace platform::ui {

using platform::UserInterfaceIdiom;

// Ends the presentation that shows the view (a sheet or a full-screen cover). Outside any
// presentation it does nothing.
class DismissAction {
  public:
    DismissAction() = default;
    explicit DismissAction(std::function<void()> action) : action_(std::move(action)) {}

    void operator()() const {
        if (action_) {
            action_();
        }
    }

  private:
    std::function<void()> action_;
};

// Whether the view's presentation is on screen, and a way to end it.
class PresentationMode {
  public:
    PresentationMode() = default;
    PresentationMode(std::function<bool()> isPresented, DismissAction dismiss)
        : isPresented_(std::move(isPresented)), dismiss_(std::move(dismiss)) {}

    bool isPresented() const { return isPresented_ && isPresented_(); }
    void dismiss() const { dismiss_(); }

  private:
    std::function<bool()> isPresented_;
    DismissAction dismiss_;
};

// Opens an address. A default action hands it to the system through the handler that the system
// layer installs as it is loaded (platform/system opens it through the application object); without
// one the address is dropped.
class OpenURLAction {
  public:
    using Handler = std::function<void(const std::string& url)>;

    OpenURLAction() = default;
    explicit OpenURLAction(Handler handler) : handler_(std::move(handler)) {}

    void operator()(const std::string& url) const;

    // The handler of every default action; set at start-up, on the main thread. Gives the one it
    // replaces, so that a test can put it back.
    static Handler setSystemHandler(Handler handler);

  private:
    Handler handler_;
};

struct EnvironmentValues {
    DismissAction dismiss;
    PresentationMode presentationMode;
    OpenURLAction openURL;
    // The main screen's bounds and the safe-area insets of the host's root, in points.
    Rect mainScreenBounds{0, 0, 390, 844};
    EdgeInsets safeAreaInsets;
    UserInterfaceIdiom userInterfaceIdiom = UserInterfaceIdiom::phone;
    double displayScale = 3;
};

}  // namespace platform::ui
