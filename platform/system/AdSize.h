#pragma once

namespace platform::system {

// The size of a banner, in points. A plain value; any thread.
struct AdSize {
    double width = 0;
    double height = 0;

    // The standard banner: 320 by 50 points.
    static constexpr AdSize banner() { return {320, 50}; }

    friend bool operator==(const AdSize&, const AdSize&) = default;
};

}  // namespace platform::system
