#pragma once

// The clipboard without a desktop: reports each text copied as "copy TEXT" and takes it. Main
// thread.

#include "apps/nuvkit-gallery/EffectLog.h"
#include "platform/system/Pasteboard.h"

namespace nuvkit::gallery {

class ReportingPasteboard final : public platform::system::Pasteboard {
  public:
    explicit ReportingPasteboard(EffectLog& effects) : effects_(effects) {}

    void setString(std::string text, Completion completion) override {
        effects_.line("copy", text);
        deliver(std::move(completion), std::nullopt);
    }

  private:
    EffectLog& effects_;
};

}  // namespace nuvkit::gallery
