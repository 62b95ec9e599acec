// The kit's screens as a person sees them move: the frames of the keypad's 0.4 s slide into view
// at scale 3, each sampled at the frame clock's time and drawn, at a 120 Hz display's rate, against
// the 8.3 ms such a display leaves per frame (mean and worst frame, after one slide to warm the
// font and shadow caches); one frame of the keypad screen after a key is pressed (its state
// changed, the key's cell evaluated, the screen laid out and drawn); and the two halves of a frame
// on their own: laying the screen out, and drawing it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/CalculatorScreen.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"

namespace {

namespace ui = platform::ui;

constexpr double kFrameBudgetMs = 8.3;
constexpr double kDisplayRate = 120;

// The calculator screen, its keypad's flag the screen's own.
struct Calculator : ui::Component {
    std::shared_ptr<bool> isShow = std::make_shared<bool>(true);
    ui::View body(ui::BodyContext&) const override {
        auto flag = isShow;
        return bench::calculatorScreen(
            ui::Binding<bool>([flag] { return *flag; }, [flag](bool v) { *flag = v; }));
    }
};

// The calculator screen in a host, drawn once.
struct Shown {
    Shown() { benchmark::DoNotOptimize(host.drawFrame()); }
    ui::ManualFrameClock clock;
    Calculator calculator;
    ui::ViewHost host{calculator, {}, clock};
};

// One slide of the keypad into view: the time of each frame in milliseconds.
std::vector<double> slide(bool timed) {
    ui::ManualFrameClock clock;
    Calculator calculator;
    *calculator.isShow = false;
    ui::ViewHost host(calculator, {}, clock);
    benchmark::DoNotOptimize(host.drawFrame());
    *calculator.isShow = true;
    host.setRoot(calculator);
    host.update();
    std::vector<double> frames;
    while (host.isAnimating()) {
        clock.advance(1 / kDisplayRate);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(host.drawFrame());
        if (timed) {
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    return frames;
}

void keypadSlide(benchmark::State& state) {
    bench::prepareCalculatorApp();
    slide(false);
    std::vector<double> frames;
    for (auto _ : state) {
        const std::vector<double> slid = slide(true);
        frames.insert(frames.end(), slid.begin(), slid.end());
    }
    double total = 0;
    for (const double frame : frames) {
        total += frame;
    }
    state.counters["frames"] = static_cast<double>(frames.size()) / state.iterations();
    state.counters["mean_ms"] = total / static_cast<double>(frames.size());
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    // A frame now and then waits for the machine (other processes, page faults): the 95th
    // percentile tells the slide's own worst frames apart from those.
    state.counters["p95_ms"] = sorted[sorted.size() * 95 / 100];
    state.counters["worst_ms"] = sorted.back();
    state.counters["budget_ms"] = kFrameBudgetMs;
}
BENCHMARK(keypadSlide)->Unit(benchmark::kMillisecond)->Iterations(10);

// A key pressed: its circle turns grey, which evaluates that key's cell alone, lays the screen
// out and draws it.
void keypadPressFrame(benchmark::State& state) {
    bench::prepareCalculatorApp();
    Shown shown;
    ui::ViewHost& host = shown.host;
    const auto five = ui::centreOfText(host.presentedTree(), "5", {0, 0, 390, 844});
    for (auto _ : state) {
        host.press(*five);
        auto pressed = host.drawFrame();
        benchmark::DoNotOptimize(pressed);
        state.PauseTiming();
        host.release(*five);
        host.update();
        state.ResumeTiming();
    }
    state.counters["budget_ms"] = kFrameBudgetMs;
}
BENCHMARK(keypadPressFrame)->Unit(benchmark::kMillisecond);

void keypadLayoutOnly(benchmark::State& state) {
    bench::prepareCalculatorApp();
    Shown shown;
    for (auto _ : state) {
        shown.host.setRoot(shown.calculator);
        shown.clock.advance(0.001);
        benchmark::DoNotOptimize(shown.host.presentedTree());
    }
}
BENCHMARK(keypadLayoutOnly)->Unit(benchmark::kMillisecond);

void keypadDrawOnly(benchmark::State& state) {
    bench::prepareCalculatorApp();
    Shown shown;
    for (auto _ : state) {
        benchmark::DoNotOptimize(shown.host.drawFrame());
    }
    state.counters["budget_ms"] = kFrameBudgetMs;
}
BENCHMARK(keypadDrawOnly)->Unit(benchmark::kMillisecond);

}  // namespace
