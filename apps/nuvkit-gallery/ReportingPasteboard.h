#pragma once

#include <memory>

// The clipboard without a desktop: reports each text copied as "copy TEXT" and takes it. Main
// thread.

#include "apps/nuvkit-gallery/EffectLog.h"
#include "platform/system/Pasteboard.h"

namespace nuvkit::gallery {

class ReportingPasteboard final : public platform::system::Pasteboard {
  public:
    // Without a desktop clipboard every copy succeeds; with one, as that one says.
    ReportingPasteboard(EffectLog& effects, std::shared_ptr<platform::system::Pasteboard> desktop)
        : effects_(effects), desktop_(std::move(desktop)) {}

    void setString(std::string text, Completion completion) override {
        effects_.line("copy", text);
        if (desktop_) {
            desktop_->setString(std::move(text), std::move(completion));
            return;
        }
        deliver(std::move(completion), std::nullopt);
    }

  private:
    EffectLog& effects_;
    std::shared_ptr<platform::system::Pasteboard> desktop_;
};

}  // namespace nuvkit::gallery
