#include "platform/ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::ui {

namespace {

// The point of a cubic Bézier timing curve from (0, 0) to (1, 1) through (x1, y1) and (x2, y2)
// whose x is `x`: the y of the curve at that x.
double bezier(double x1, double y1, double x2, double y2, double x) {
    auto coordinate = [](double a, double b, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    auto slope = [](double a, double b, double t) {
        const double u = 1 - t;
        return 3 * u * u * a + 6 * u * t * (b - a) + 3 * t * t * (1 - b);
    };
    // Newton's method, then bisection where the slope is too flat to trust.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = coordinate(x1, x2, t) - x;
        const double d = slope(x1, x2, t);
        if (std::abs(error) < 1e-7) {
            return coordinate(y1, y2, t);
        }
        if (std::abs(d) < 1e-6) {
            break;
        }
        t = std::clamp(t - error / d, 0.0, 1.0);
    }
    double low = 0;
    double high = 1;
    t = x;
    for (int i = 0; i < 40; ++i) {
        const double value = coordinate(x1, x2, t);
        if (std::abs(value - x) < 1e-7) {
            break;
        }
        (value < x ? low : high) = t;
        t = (low + high) / 2;
    }
    return coordinate(y1, y2, t);
}

// A spring from 0 to 1 with unit mass: its position at `t`.
double springPosition(double response, double damping, double t) {
    const double omega = 2 * std::numbers::pi / std::max(response, 1e-3);
    const double zeta = std::max(damping, 0.0);
    if (zeta >= 1) {
        // Critically damped (and beyond, treated alike: no overshoot).
        return 1 - (1 + omega * t) * std::exp(-omega * t);
    }
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    return 1 - std::exp(-zeta * omega * t) *
                   (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
}

// How far the spring of `springPosition` can be from its end at `t` and after: its swing is a
// cosine and a sine under a decaying exponential, together at most 1 / sqrt(1 - zeta^2) times it;
// a spring damped critically or more only creeps up, less and less far off.
double springEnvelope(double response, double damping, double t) {
    const double omega = 2 * std::numbers::pi / std::max(response, 1e-3);
    const double zeta = std::max(damping, 0.0);
    if (zeta >= 1) {
        return (1 + omega * t) * std::exp(-omega * t);
    }
    return std::exp(-zeta * omega * t) / std::sqrt(1 - zeta * zeta);
}

thread_local std::optional<Animation>* current = nullptr;

}  // namespace

Animation Animation::linear(double duration) {
    return Animation(Curve::linear, std::max(0.0, duration));
}

Animation Animation::easeIn(double duration) {
    return Animation(Curve::easeIn, std::max(0.0, duration));
}

Animation Animation::easeOut(double duration) {
    return Animation(Curve::easeOut, std::max(0.0, duration));
}

Animation Animation::easeInOut(double duration) {
    return Animation(Curve::easeInOut, std::max(0.0, duration));
}

Animation Animation::spring(double response, double dampingFraction, double blendDuration) {
    Animation spring(Curve::spring, 0);
    spring.response_ = std::max(response, 1e-3);
    spring.dampingFraction_ = std::max(dampingFraction, 0.0);
    spring.blendDuration_ = std::max(blendDuration, 0.0);
    // The time after which it stays within a thousandth of its end, sampled at 240 Hz over at most
    // a minute. Past the time where even the swing's envelope lies within half of that, no sample
    // can stray: the scan stops there rather than sampling the rest of the minute.
    double settled = 0;
    for (double t = 0; t < 60; t += 1.0 / 240) {
        if (std::abs(1 - springPosition(spring.response_, spring.dampingFraction_, t)) > 1e-3) {
            settled = t + 1.0 / 240;
        } else if (springEnvelope(spring.response_, spring.dampingFraction_, t) < 0.5e-3) {
            break;
        }
    }
    spring.duration_ = settled;
    return spring;
}

Animation Animation::repeatForever(bool autoreverses) const {
    Animation repeated = *this;
    repeated.repeats_ = true;
    repeated.autoreverses_ = autoreverses;
    return repeated;
}

double Animation::duration() const {
    return duration_;
}

double Animation::runProgress(double elapsed) const {
    if (duration_ <= 0 || elapsed >= duration_) {
        return 1;
    }
    if (elapsed <= 0) {
        return 0;
    }
    const double x = elapsed / duration_;
    switch (curve_) {
        case Curve::linear:
            return x;
        case Curve::easeIn:
            return bezier(0.42, 0, 1, 1, x);
        case Curve::easeOut:
            return bezier(0, 0, 0.58, 1, x);
        case Curve::easeInOut:
            return bezier(0.42, 0, 0.58, 1, x);
        case Curve::spring:
            return springPosition(response_, dampingFraction_, elapsed);
    }
    return 1;
}

double Animation::progress(double elapsed) const {
    if (!repeats_ || duration_ <= 0) {
        return runProgress(elapsed);
    }
    const double run = std::floor(std::max(0.0, elapsed) / duration_);
    const double within = std::max(0.0, elapsed) - run * duration_;
    const bool backwards = autoreverses_ && static_cast<long long>(run) % 2 == 1;
    const double forward = runProgress(within);
    return backwards ? 1 - forward : forward;
}

bool Animation::isFinished(double elapsed) const {
    return !repeats_ && elapsed >= duration_;
}

void withAnimation(std::optional<Animation> animation, const std::function<void()>& changes) {
    std::optional<Animation>* outer = current;
    current = &animation;
    changes();
    current = outer;
}

std::optional<Animation> currentAnimation() {
    return current != nullptr ? *current : std::nullopt;
}

}  // namespace platform::ui
