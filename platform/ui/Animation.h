#pragma once

// How a change moves from its old value to its new one over time: a timing curve over a duration
// (linear, ease-in, ease-out, ease-in-out), or a spring (response, damping fraction, blend
// duration); either may repeat forever, reversing or not. `progress` gives the share of the way at
// a time after the start: 0 at the start, 1 at the end, beyond 1 while a lively spring overshoots.
// A plain value; any thread.

#include <functional>
#include <optional>

namespace platform::ui {

class Animation {
  public:
    enum class Curve { linear, easeIn, easeOut, easeInOut, spring };

    static Animation linear(double duration = kDefaultDuration);
    static Animation easeIn(double duration = kDefaultDuration);
    static Animation easeOut(double duration = kDefaultDuration);
    static Animation easeInOut(double duration = kDefaultDuration);
    // A spring of that response (the period of its undamped swing, in seconds) and damping
    // fraction (1 comes to rest without overshoot; less swings past the end). A spring that takes
    // over from another moving one starts from where that one was; `blendDuration` is kept for the
    // caller's record.
    static Animation spring(double response = 0.55, double dampingFraction = 0.825,
                            double blendDuration = 0);
    // The platform's own: ease-in-out over 0.35 seconds.
    static Animation defaultAnimation() { return easeInOut(); }

    Animation repeatForever(bool autoreverses = true) const;

    Curve curve() const { return curve_; }
    // The time one run takes: the duration, or the time a spring needs to come to rest.
    double duration() const;
    double response() const { return response_; }
    double dampingFraction() const { return dampingFraction_; }
    double blendDuration() const { return blendDuration_; }
    bool repeatsForever() const { return repeats_; }
    bool autoreverses() const { return autoreverses_; }

    double progress(double elapsed) const;
    bool isFinished(double elapsed) const;

    friend bool operator==(const Animation&, const Animation&) = default;

    static constexpr double kDefaultDuration = 0.35;

  private:
    Animation(Curve curve, double duration) : curve_(curve), duration_(duration) {}
    double runProgress(double elapsed) const;

    Curve curve_ = Curve::easeInOut;
    double duration_ = kDefaultDuration;
    double response_ = 0;
    double dampingFraction_ = 1;
    double blendDuration_ = 0;
    bool repeats_ = false;
    bool autoreverses_ = true;
};

// Runs `changes` with `animation` as the animation of every state change it makes: the next frame
// animates what those changes move. Main thread.
void withAnimation(std::optional<Animation> animation, const std::function<void()>& changes);

// The animation of the changes being made now, inside `withAnimation`; none outside.
std::optional<Animation> currentAnimation();

}  // namespace platform::ui
