#pragma once

// The gallery's record of what the kit asked of the platform: one line on standard output per
// effect, a word then its details ("open-url https://...", "sound 1123", "present sheet"), flushed
// at once so that a reader sees each as it happens. Main thread.

#include <ostream>
#include <string_view>

namespace nuvkit::gallery {

class EffectLog {
  public:
    explicit EffectLog(std::ostream& out) : out_(out) {}

    void line(std::string_view word, std::string_view details) {
        out_ << word;
        if (!details.empty()) {
            out_ << ' ' << details;
        }
        out_ << '\n';
        out_.flush();
    }

  private:
    std::ostream& out_;
};

}  // namespace nuvkit::gallery
