/*
 * Runs one gallery command through a Session that stands in for a host app. The Session installs
 * reporting back-ends for the application, sounds, mail, pasteboard and ads, then makes the named
 * screen. It hosts that screen in a view host connected as the application's window and sends the
 * host's presentation events to the effect log. `render` lays the screen out on a manual frame
 * clock that drag and wait steps advance, while `window` uses a steady clock, runs the window's
 * loop and lets motion settle after the close. In both, an optional script runs step by step
 * before the outputs named on the command line are written, and the first failure ends the run
 * with its exit status.
 */
#include "apps/nuvkit-gallery/GalleryApp.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <variant>

#include "apps/nuvkit-gallery/EffectLog.h"
#include "apps/nuvkit-gallery/GalleryScreens.h"
#include "apps/nuvkit-gallery/GalleryScript.h"
#include "apps/nuvkit-gallery/ReportingMailComposer.h"
#include "apps/nuvkit-gallery/ReportingPasteboard.h"
#include "apps/nuvkit-gallery/TreeJson.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileReplacement.h"
#include "platform/system/AdBackend.h"
#include "platform/system/Application.h"
#include "platform/system/CanberraSoundPlayer.h"
#include "platform/system/DesktopAdBackend.h"
#include "platform/system/DesktopApplication.h"
#include "platform/system/DesktopMailComposer.h"
#include "platform/system/DesktopPasteboard.h"
#include "platform/system/Device.h"
#include "platform/system/HostingController.h"
#include "platform/system/Screen.h"
#include "platform/system/SystemSound.h"
#include "platform/system/WindowScene.h"
#include "platform/ui/EnvironmentValues.h"
#include "platform/ui/TapText.h"
#include "platform/ui/ViewHost.h"
#include "platform/window/Window.h"

namespace nuvkit::gallery {

namespace {

namespace ui = platform::ui;
namespace sys = platform::system;

// How long a `wait` lets the main queue run at most to settle: longer than any transfer's time-out.
constexpr auto kSettleLimit = std::chrono::seconds(70);
// How long a closed window's screen may take to come to rest before it is written.
constexpr auto kSettleAfterClose = std::chrono::seconds(2);
// The rate at which a scripted drag moves the finger.
constexpr double kDragStepsPerSecond = 60;

// The application object as the gallery reports it: each address it is asked to open is a line;
// without a desktop (render) it opens nothing and can open everything, in a window it hands the
// address on to the desktop's.
class ReportingApplication final : public sys::Application {
  public:
    // `desktop` may be null; then no address is handed on, and every open is reported as a
    // success.
    ReportingApplication(EffectLog& effects, std::shared_ptr<sys::Application> desktop)
        : effects_(effects), desktop_(std::move(desktop)) {}

    void open(const std::string& url, OpenCompletion completion) override {
        // The line is written before the address is handed on, so the log shows the request
        // whether or not the desktop's opener succeeds.
        effects_.line("open-url", url);
        if (desktop_) {
            desktop_->open(url, std::move(completion));
        } else if (completion) {
            // Without a desktop the completion still runs, but later, on the main queue and with
            // true, so it is never called from inside `open` itself.
            platform::MainQueue::async([completion] { completion(true); });
        }
    }
    // Without a desktop every address counts as openable, so a caller's check passes in `render`
    // as well.
    bool canOpenURL(const std::string& url) override {
        return desktop_ ? desktop_->canOpenURL(url) : true;
    }

  private:
    // The log is the Session's own; this object only refers to it.
    EffectLog& effects_;
    std::shared_ptr<sys::Application> desktop_;
};

// Each sound is a line; in a window it also plays.
class ReportingSoundPlayer final : public sys::SystemSoundPlayer {
  public:
    ReportingSoundPlayer(EffectLog& effects, std::shared_ptr<sys::SystemSoundPlayer> desktop)
        : effects_(effects), desktop_(std::move(desktop)) {}
    // Logs the numeric sound ID, then plays the sound only when a desktop player was given.
    void play(sys::SystemSoundID sound) override {
        effects_.line("sound", std::to_string(sound));
        if (desktop_) {
            desktop_->play(sound);
        }
    }

  private:
    EffectLog& effects_;
    std::shared_ptr<sys::SystemSoundPlayer> desktop_;
};

// The host as the application's one window: a window scene connected to the application, whose
// window's root view controller stands for the host, so that the kit's ads present over it. The
// scene goes with the host.
class ConnectedWindow {
  public:
    // The window wraps a hosting controller around `host`, and the scene is connected only after
    // that window is added to it.
    explicit ConnectedWindow(ui::ViewHost& host) : scene_(std::make_shared<sys::WindowScene>()) {
        scene_->addWindow(
            std::make_shared<sys::Window>(std::make_shared<sys::HostingController>(host)));
        sys::Application::shared()->connect(scene_);
    }
    // Disconnects the same scene it connected, so the application drops the window when the host's
    // scope ends.
    ~ConnectedWindow() { sys::Application::shared()->disconnect(scene_); }
    // Copies are deleted because a copy would disconnect the one scene a second time.
    ConnectedWindow(const ConnectedWindow&) = delete;
    ConnectedWindow& operator=(const ConnectedWindow&) = delete;

  private:
    std::shared_ptr<sys::WindowScene> scene_;
};

// Any style other than sheet is named cover, for example in a present or dismiss line whose event
// has no label.
const char* styleName(ui::ViewHost::PresentationStyle style) {
    return style == ui::ViewHost::PresentationStyle::sheet ? "sheet" : "cover";
}

// One command's run. It owns the effect log, the manual frame clock and the screen's context,
// which the installed back-ends and the screen refer to, so they last as long as the run does.
class Session {
  public:
    Session(const GalleryCommandLine& line, std::ostream& out, std::ostream& err)
        : line_(line), err_(err), effects_(out) {}

    // The host runs on the Session's manual clock. The first update lays out the screen, the
    // script may then move the clock, and the outputs are written as the screen stands after the
    // last step. A failing script returns its status and skips the command line's outputs.
    int render() {
        setUpPlatform(false);
        ui::ViewHost host(makeScreen(), configuration(), clock_);
        // Kept alive until the function returns, because its destructor disconnects the scene.
        const ConnectedWindow window(host);
        // Watching before the first update lets a presentation made during that update reach the
        // log.
        watch(host);
        host.update();
        if (line_.scriptPath) {
            if (const int status = runScript(host); status != 0) {
                return status;
            }
        }
        return writeOutputs(host) ? 0 : 1;
    }

    // Show `line_.screen` in a window until it is closed; the script, if any, runs first.
    int window() {
        setUpPlatform(true);
        // The window's animations follow real time, so this host gets a steady clock rather than
        // the manual one.
        ui::SteadyFrameClock clock;
        ui::ViewHost host(makeScreen(), configuration(), clock);
        const ConnectedWindow connected(host);
        watch(host);
        host.update();
        ui::Window::Options options;
        options.title = "NuvKit Gallery: " + line_.screen;
        // Opening can fail, for example with no display; the error's message goes to `err` and the
        // run ends with 1.
        auto opened = ui::Window::open(host, options);
        if (!opened) {
            err_ << "nuvkit-gallery: cannot open a window: " << opened.error().message << "\n";
            return 1;
        }
        if (line_.scriptPath) {
            if (const int status = runScript(host); status != 0) {
                return status;
            }
        }
        // Blocks until the window is closed; the script has already run against the open window.
        opened.value()->run();
        // What was moving when the window closed comes to rest before it is written, but for
        // what moves for ever (a rocking icon).
        const auto until = std::chrono::steady_clock::now() + kSettleAfterClose;
        // Queued work runs and the host updates once before the polling, so whatever the close set
        // moving is visible to `isAnimating`.
        platform::MainQueue::runReady();
        host.update();
        // Polls in 10 ms slices until nothing animates or two seconds have passed, so an endless
        // animation cannot hold up the exit.
        while (host.isAnimating() && std::chrono::steady_clock::now() < until) {
            platform::MainQueue::runFor(std::chrono::milliseconds(10));
        }
        return writeOutputs(host) ? 0 : 1;
    }

  private:
    // The back-ends: in a window, the desktop's behind the reports; without one, reports alone.
    void setUpPlatform(bool desktop) {
        platform::Bundle::setMainName("NuvKitGallery");
        // Each back-end is a reporting wrapper; only in a window does it wrap a desktop one,
        // otherwise it gets null and only logs.
        sys::Application::install(std::make_shared<ReportingApplication>(
            effects_, desktop ? std::make_shared<sys::DesktopApplication>() : nullptr));
        sys::SystemSound::install(std::make_shared<ReportingSoundPlayer>(
            effects_, desktop ? std::make_shared<sys::CanberraSoundPlayer>() : nullptr));
        sys::MailComposer::install(std::make_shared<ReportingMailComposer>(
            effects_, desktop ? std::make_shared<sys::DesktopMailComposer>() : nullptr));
        sys::Pasteboard::install(std::make_shared<ReportingPasteboard>(
            effects_, desktop ? std::make_shared<sys::DesktopPasteboard>() : nullptr));
        // Ads from the ad service that NUVKIT_AD_ORIGIN names (the sample one, for the demo).
        sys::AdBackend::install(std::make_shared<sys::DesktopAdBackend>());
        // The main screen takes the command line's size in points, the same size the host lays out
        // at.
        sys::Screen::main().setBounds({line_.size.width, line_.size.height});
    }

    // For example, `window banner` with no --scale gives a scale of 1, `window banner --scale 2`
    // gives 2, and `render banner` gives 3 unless --scale says otherwise.
    ui::ViewHost::Configuration configuration() const {
        ui::ViewHost::Configuration configuration;
        configuration.size = line_.size;
        // A window shows a point as a pixel unless asked otherwise; a picture is drawn at 3.
        configuration.scale =
            line_.command == GalleryCommandLine::Command::window && !line_.scaleGiven ? 1
                                                                                      : line_.scale;
        configuration.idiom = sys::Device::userInterfaceIdiom();
        return configuration;
    }

    ui::View makeScreen() {
        // The context is kept on the Session because `make` receives it by reference, so a screen
        // may hold on to it and to its effect log.
        context_ =
            std::make_unique<GalleryContext>(GalleryContext{effects_, line_.appId, line_.appName});
        for (const GalleryScreen& screen : galleryScreens()) {
            if (screen.name == line_.screen) {
                return screen.make(*context_);
            }
        }
        // An unknown name yields an empty view; `parse` has already refused names that are not in
        // the table.
        return ui::View();
    }

    void watch(ui::ViewHost& host) {
        // Captures `this`. Both hosts are locals of the Session's own methods, so the Session
        // outlives every call of this handler.
        host.onPresentationChange = [this](const ui::ViewHost::PresentationEvent& event) {
            effects_.line(event.presented ? "present" : "dismiss",
                          event.label.empty() ? styleName(event.style) : event.label);
        };
    }

    // Returns 2 when the script cannot be read or parsed, 1 at the first failing step and 0 when
    // every step has run. Steps that ran before a failure keep their effects.
    int runScript(ui::ViewHost& host) {
        // Read whole in binary mode so that line endings reach the parser unchanged; the parser
        // trims a trailing carriage return itself.
        std::ifstream file(*line_.scriptPath, std::ios::binary);
        if (!file) {
            err_ << "nuvkit-gallery: cannot read the script " << *line_.scriptPath << ": "
                 << std::strerror(errno) << "\n";
            return 2;
        }
        std::stringstream text;
        text << file.rdbuf();
        auto parsed = parseScript(text.str());
        if (auto* error = std::get_if<ScriptError>(&parsed)) {
            err_ << "nuvkit-gallery: " << *line_.scriptPath << ": " << error->message << "\n";
            return 2;
        }
        for (const ScriptStep& step : std::get<std::vector<ScriptStep>>(parsed)) {
            if (!run(host, step)) {
                return 1;
            }
        }
        return 0;
    }

    bool fail(const ScriptStep& step, const std::string& message) {
        err_ << "nuvkit-gallery: " << *line_.scriptPath << ": script line " << step.line << ": "
             << message << "\n";
        return false;
    }

    // Applies one step, then updates the host once. `png` and `tree` update first and return the
    // write's result instead.
    bool run(ui::ViewHost& host, const ScriptStep& step) {
        using Kind = ScriptStep::Kind;
        switch (step.kind) {
            case Kind::tap:
                // A tap is a press and a release at one point, with no time passing between them.
                host.press({step.x1, step.y1});
                host.release({step.x1, step.y1});
                break;
            case Kind::tapText:
                if (!ui::tapText(host, step.argument)) {
                    return fail(step, "no visible text reads exactly \"" + step.argument + "\"");
                }
                break;
            case Kind::press:
                host.press({step.x1, step.y1});
                break;
            case Kind::drag: {
                // A drag continues the finger that `press` put down, starting with a move to the
                // drag's first point.
                if (!host.isTouching()) {
                    return fail(step, "a drag moves the finger that `press` put down; press first");
                }
                // Moves at 60 steps a second, with at least one step. A 0.5 s drag gives ceil(30)
                // = 30 moves; a 0 s drag gives 1 move and advances no time.
                const int steps =
                    std::max(1, static_cast<int>(std::ceil(step.seconds * kDragStepsPerSecond)));
                host.move({step.x1, step.y1});
                for (int i = 1; i <= steps; ++i) {
                    // Each move at t = i/steps lies on the straight line between the two points.
                    // With 30 steps over 0.5 s, step 15 is at the midpoint and the clock has moved
                    // 0.25 s.
                    const double t = static_cast<double>(i) / steps;
                    clock_.advance(step.seconds / steps);
                    host.move(
                        {step.x1 + (step.x2 - step.x1) * t, step.y1 + (step.y2 - step.y1) * t});
                    host.update();
                }
                break;
            }
            case Kind::release:
                // Releasing needs a finger that is down; after a `tap`, no finger is left down.
                if (!host.isTouching()) {
                    return fail(step, "no finger is down; press first");
                }
                host.release({step.x1, step.y1});
                break;
            case Kind::wait:
                // Time moves first, then the main queue runs until it is idle for at most 70 s, so
                // work that falls due within the wait, and the transfers it starts, can finish.
                clock_.advance(step.seconds);
                platform::MainQueue::runUntilIdle(kSettleLimit);
                break;
            case Kind::activate:
                sys::Application::shared()->becomeActive();
                break;
            case Kind::png:
                host.update();
                // Returns at once: the host was updated just before rendering, so the update after
                // the switch is not needed.
                return writePng(host, step.argument);
            case Kind::tree:
                host.update();
                return writeTree(host, step.argument);
        }
        host.update();
        return true;
    }

    bool writePng(ui::ViewHost& host, const std::string& path) {
        // Rendering can fail; that error and a failed PNG write both end the step with false.
        auto image = host.render();
        if (!image) {
            err_ << "nuvkit-gallery: " << image.error().message << "\n";
            return false;
        }
        if (const auto error = image.value().writePng(path)) {
            err_ << "nuvkit-gallery: " << error->message << "\n";
            return false;
        }
        return true;
    }

    bool writeTree(ui::ViewHost& host, const std::string& path) {
        // A failed write names the path and the error and makes the step fail.
        if (const auto error = platform::replaceFile(path, treeJson(host.presentedTree()))) {
            err_ << "nuvkit-gallery: cannot write " << path << ": " << error->message() << "\n";
            return false;
        }
        return true;
    }

    // The outputs that the command line names, once the screen is where it ends.
    bool writeOutputs(ui::ViewHost& host) {
        // Short-circuits, so a failed PNG skips the tree; with neither path set it returns true.
        return (!line_.pngPath || writePng(host, *line_.pngPath)) &&
               (!line_.treePath || writeTree(host, *line_.treePath));
    }

    // Refers to the caller's command line, which must outlive the Session.
    const GalleryCommandLine& line_;
    std::ostream& err_;
    // Owned here and handed by reference to every reporting back-end and to the screen's context.
    EffectLog effects_;
    // Moves only when a drag or wait step advances it; `render` hosts the screen on it.
    ui::ManualFrameClock clock_;
    std::unique_ptr<GalleryContext> context_;
};

}  // namespace

// Help and list print to `out` and return 0; render and window return the Session's status.
int runGallery(const GalleryCommandLine& line, std::ostream& out, std::ostream& err) {
    switch (line.command) {
        case GalleryCommandLine::Command::help:
            out << GalleryCommandLine::helpText(galleryScreenNames());
            return 0;
        case GalleryCommandLine::Command::list:
            for (const std::string& name : galleryScreenNames()) {
                out << name << "\n";
            }
            return 0;
        case GalleryCommandLine::Command::render:
            return Session(line, out, err).render();
        case GalleryCommandLine::Command::window:
            return Session(line, out, err).window();
    }
    // Reached only for a value outside the enum's four commands.
    return 2;
}

}  // namespace nuvkit::gallery
