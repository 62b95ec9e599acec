#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/SerialQueue.h"
#include "platform/system/Application.h"

namespace platform::system {

// The application object of the Linux desktop: addresses open with the desktop's default
// application for their scheme, through GIO (the desktop files and `mimeapps.list` of the XDG
// folders); `openSettingsURLString()` opens the desktop's settings application. The desktop has no
// settings page of one application, so the whole settings application opens.
//
// Threads: as `Application`. Launches run one at a time on a serial queue of their own and never
// hold up the caller; a launch that fails writes one line on standard error ("Application: cannot
// open ADDRESS: REASON") and completes with false. Programs start from an argument vector, never
// through a shell.
class DesktopApplication : public Application {
  public:
    // The desktop file ids of the settings applications of GNOME, KDE and Xfce, in that order.
    static std::vector<std::string> defaultSettingsApplications();

    // The settings application is the first of `settingsApplications` that is installed and shown
    // on the current desktop, or else the first that is installed.
    explicit DesktopApplication(
        std::vector<std::string> settingsApplications = defaultSettingsApplications());

    void open(const std::string& url, OpenCompletion completion) override;
    bool canOpenURL(const std::string& url) override;

  private:
    std::shared_ptr<const std::vector<std::string>> settingsApplications_;
    SerialQueue launches_;
};

}  // namespace platform::system
