// The desktop window, on the display that DISPLAY names (scripts/bench-micro starts Xvfb for it):
// one whole frame of a phone screen of 390 x 844 points at scale 3 after a state change (the
// screen's component marked, the host updated, drawn and the image uploaded and shown), against
// the 8.3 ms of a frame at 120 Hz; the same frame without the window, which leaves the window's
// own part; and the processor time of an open window that waits for ten seconds while nothing
// changes.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/CalculatorScreen.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Published.h"
#include "platform/ui/Component.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"
#include "platform/window/Window.h"

namespace {

using namespace platform::ui;
using namespace std::chrono_literals;

constexpr double kFrameBudgetMs = 8.3;
constexpr int kRows = 12;
constexpr std::array kSymbols{"bell",
                              "globe",
                              "star",
                              "envelope",
                              "link",
                              "wifi",
                              "location.fill",
                              "network",
                              "doc.on.doc",
                              "safari",
                              "square.grid.2x2",
                              "chart.line.uptrend.xyaxis"};

// A settings list as the kit draws one: a large title, rows of a symbol, a title and a detail
// line, a chevron or, on the chosen row, a check mark and a tinted background, divided by lines.
// The chosen row follows `selection`.
struct SettingsScreen : platform::ui::Component {
    explicit SettingsScreen(platform::Published<int>& selection) : selection(&selection) {}
    platform::Published<int>* selection;

    View body(BodyContext& context) const override {
        const int chosen = context.observe(*selection);
        std::vector<View> rows;
        for (int row = 0; row < kRows; ++row) {
            const bool isChosen = row == chosen;
            rows.push_back(hstack(Alignment::center, 12,
                                  {
                                      systemImage(kSymbols[row]).foregroundColor(Color::blue()),
                                      vstack(Alignment::leading, 2,
                                             {
                                                 text("Setting number " + std::to_string(row + 1))
                                                     .font(Font::body()),
                                                 text("What it does, in a line of detail")
                                                     .font(Font::caption())
                                                     .foregroundColor(Color::secondary()),
                                             }),
                                      spacer(),
                                      systemImage(isChosen ? "star.fill" : "chevron.right")
                                          .foregroundColor(Color::gray()),
                                  })
                               .padding(Edge::horizontal)
                               .padding(Edge::vertical, 10)
                               .background(isChosen ? Color::tertiaryFill() : Color::white()));
            rows.push_back(divider());
        }
        return vstack(Alignment::leading, 0,
                      {
                          text("Settings").font(Font::largeTitle()).padding(),
                          vstack(Alignment::leading, 0, std::move(rows)),
                          spacer(),
                      });
    }
};

// The settings screen in a phone's host: 390 x 844 points at scale 3, on the main thread.
struct Phone {
    Phone() = default;
    ~Phone() { platform::MainQueue::runUntilIdle(std::chrono::seconds(10)); }
    Phone(const Phone&) = delete;
    Phone& operator=(const Phone&) = delete;

    platform::Published<int> selection{0};
    SteadyFrameClock clock;
    ViewHost host{SettingsScreen(selection),
                  {{390, 844}, {47, 0, 34, 0}, 3, UserInterfaceIdiom::phone},
                  clock};
};

std::unique_ptr<Window> openWindow(ViewHost& host, benchmark::State& state) {
    auto window = Window::open(host, {"Tallyra window benchmark", std::nullopt});
    if (!window) {
        state.SkipWithError(window.error().message.c_str());
        return nullptr;
    }
    return std::move(window).value();
}

double milliseconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

double processorMs() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

// Per iteration: another row chosen, which marks the screen's component, then `frame`. The label
// says whether the mean keeps to the budget.
template <class Frame>
void framesAfterStateChanges(benchmark::State& state, Phone& phone, Frame&& frame) {
    int next = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        next = (next + 1) % kRows;
        phone.selection.set(next);
        if (const std::optional<RenderError> error = frame()) {
            state.SkipWithError(error->message.c_str());
            return;
        }
    }
    const double meanMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        static_cast<double>(state.iterations());
    char label[96];
    std::snprintf(label, sizeof label, "mean %.2f ms, budget %.1f ms: %s", meanMs, kFrameBudgetMs,
                  meanMs <= kFrameBudgetMs ? "met" : "NOT met");
    state.SetLabel(label);
}

// A state change, then the frame: update, draw, upload, show.
void WindowFrameAfterStateChange(benchmark::State& state) {
    Phone phone;
    auto window = openWindow(phone.host, state);
    if (!window) {
        return;
    }
    window->draw();  // fonts and symbols loaded, texture made
    framesAfterStateChanges(state, phone, [&] { return window->draw(); });
}
BENCHMARK(WindowFrameAfterStateChange)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame without the window: update and draw only.
void HostFrameAfterStateChange(benchmark::State& state) {
    Phone phone;
    phone.host.drawFrame();
    framesAfterStateChanges(state, phone, [&]() -> std::optional<RenderError> {
        const auto image = phone.host.drawFrame();
        if (!image) {
            return image.error();
        }
        benchmark::DoNotOptimize(image.value()->surface());
        return std::nullopt;
    });
}
BENCHMARK(HostFrameAfterStateChange)->Unit(benchmark::kMillisecond)->UseRealTime();

// What an open window costs over ten seconds in which nothing changes: the processor time of the
// whole process, and how often the window woke and drew. Runs beside the window's loop.
struct Idle {
    double usedMs = 0;
    std::uint64_t wakes = 0;
    std::uint64_t frames = 0;

    static Idle tenSeconds(const Window& window) {
        const double before = processorMs();
        const std::uint64_t wakesBefore = window.wakes();
        const std::uint64_t framesBefore = window.frames();
        std::this_thread::sleep_for(10s);
        return {processorMs() - before, window.wakes() - wakesBefore,
                window.frames() - framesBefore};
    }
    void report(benchmark::State& state) const {
        state.counters["cpu ms"] = usedMs;
        state.counters["wakes"] = static_cast<double>(wakes);
        state.counters["frames"] = static_cast<double>(frames);
    }
};

// An open window that waits while nothing changes, for ten seconds after its first frame and a
// second for its start to settle.
void WindowIdleTenSeconds(benchmark::State& state) {
    Phone phone;
    auto window = openWindow(phone.host, state);
    if (!window) {
        return;
    }
    for (auto _ : state) {
        Idle idle;
        std::thread watcher([&] {
            while (window->frames() == 0) {
                std::this_thread::sleep_for(10ms);
            }
            std::this_thread::sleep_for(1s);
            idle = Idle::tenSeconds(*window);
            platform::MainQueue::stop();
        });
        window->run();
        watcher.join();
        idle.report(state);
    }
}
BENCHMARK(WindowIdleTenSeconds)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The calculator screen whose keypad its host brings in: the keypad's flag is the screen's own.
struct KeypadScreen : platform::ui::Component {
    explicit KeypadScreen(platform::Published<bool>& shown) : shown(&shown) {}
    platform::Published<bool>* shown;

    View body(BodyContext& context) const override {
        context.observe(*shown);
        platform::Published<bool>* flag = shown;
        return bench::calculatorScreen(
            Binding<bool>([flag] { return flag->get(); }, [flag](bool v) { flag->set(v); }));
    }
};

// The keypad slides in (its flag set from another thread, as a host's change would come), then the
// open window waits for ten seconds once the slide has ended: the processor time of the whole
// process, and the window's wakes and frames in those ten seconds; also the frames of the slide.
void KeypadWindowIdleAfterSlide(benchmark::State& state) {
    bench::prepareCalculatorApp();
    platform::Published<bool> shown{false};
    SteadyFrameClock clock;
    ViewHost host{
        KeypadScreen(shown), {{390, 844}, {47, 0, 34, 0}, 3, UserInterfaceIdiom::phone}, clock};
    auto window = openWindow(host, state);
    if (!window) {
        return;
    }
    for (auto _ : state) {
        Idle idle;
        std::uint64_t slideFrames = 0;
        std::thread watcher([&] {
            while (window->frames() == 0) {
                std::this_thread::sleep_for(10ms);
            }
            std::this_thread::sleep_for(500ms);
            const std::uint64_t beforeSlide = window->frames();
            platform::MainQueue::async([&shown] { shown.set(true); });
            // The slide takes 0.4 s; a second is well past its end.
            std::this_thread::sleep_for(1s);
            slideFrames = window->frames() - beforeSlide;
            idle = Idle::tenSeconds(*window);
            platform::MainQueue::stop();
        });
        window->run();
        watcher.join();
        state.counters["slide frames"] = static_cast<double>(slideFrames);
        idle.report(state);
    }
}
BENCHMARK(KeypadWindowIdleAfterSlide)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
