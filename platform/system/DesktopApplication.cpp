/*
 * Opens addresses through GIO. `open` queues each launch on the `launches_` serial queue, where
 * `launch` finds the scheme and starts either the chosen settings application (for app-settings:)
 * or the scheme's default handler. A failed launch is logged to standard error, and the result is
 * posted to the main queue. `canOpenURL` runs the same lookup on the caller's thread without
 * launching anything. The candidate list is shared through a pointer to const, so queued launches
 * can read it without locking.
 */
#include "platform/system/DesktopApplication.h"

#include <gio/gdesktopappinfo.h>

#include <cstdio>
#include <optional>

#include "platform/dispatch/MainQueue.h"
#include "platform/system/GlibHandles.h"

namespace platform::system {
namespace {

// Addresses with this scheme start the settings application instead of a handler for a URI scheme.
constexpr std::string_view settingsScheme = "app-settings";

// The scheme of `url` in lower case; none when `url` does not start with one.
std::optional<std::string> schemeOf(const std::string& url) {
    // The holder frees the parsed scheme; it is null for a text with no scheme, such as
    // "/tmp/file".
    const GTextHolder scheme(g_uri_parse_scheme(url.c_str()));
    if (!scheme) {
        return std::nullopt;
    }
    return std::string(scheme.get());
}

// With candidates GNOME then KDE on a KDE desktop, where GNOME's is installed but not shown, KDE's
// is returned; if neither is shown, GNOME's is returned; an empty list or none installed gives a
// null holder.
GObjectHolder<GAppInfo> settingsApplication(const std::vector<std::string>& candidates) {
    GObjectHolder<GAppInfo> firstInstalled;
    for (const auto& id : candidates) {
        // A desktop file id that is not installed yields null and is skipped.
        GObjectHolder<GAppInfo> application(G_APP_INFO(g_desktop_app_info_new(id.c_str())));
        if (!application) {
            continue;
        }
        if (g_app_info_should_show(application.get())) {
            return application;
        }
        if (!firstInstalled) {
            // Only the first installed but hidden candidate is remembered.
            firstInstalled = std::move(application);
        }
    }
    return firstInstalled;
}

bool canOpen(const std::string& url, const std::vector<std::string>& settingsApplications) {
    const auto scheme = schemeOf(url);
    if (!scheme) {
        return false;
    }
    if (*scheme == settingsScheme) {
        return settingsApplication(settingsApplications) != nullptr;
    }
    // The default handler is looked up only to test that one exists; the holder releases it.
    const GObjectHolder<GAppInfo> handler(g_app_info_get_default_for_uri_scheme(scheme->c_str()));
    return handler != nullptr;
}

// Starts the application for `url`; the reason when none could be started.
std::optional<std::string> launch(const std::string& url,
                                  const std::vector<std::string>& settingsApplications) {
    const auto scheme = schemeOf(url);
    if (!scheme) {
        return "the address has no scheme";
    }
    // `failure` is set only by a failed launch; `GErrorHolder` frees it after `messageOf` has read
    // it.
    GError* failure = nullptr;
    if (*scheme == settingsScheme) {
        const auto application = settingsApplication(settingsApplications);
        if (!application) {
            return "no settings application is installed";
        }
        // The settings application starts with no files or addresses, so nothing after the scheme
        // reaches it.
        if (!g_app_info_launch(application.get(), nullptr, nullptr, &failure)) {
            return messageOf(GErrorHolder(failure));
        }
        return std::nullopt;
    }
    // Every other scheme goes with the whole address to its default handler.
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &failure)) {
        return messageOf(GErrorHolder(failure));
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> DesktopApplication::defaultSettingsApplications() {
    return {"org.gnome.Settings.desktop", "gnome-control-center.desktop", "systemsettings.desktop",
            "xfce-settings-manager.desktop"};
}

DesktopApplication::DesktopApplication(std::vector<std::string> settingsApplications)
    : settingsApplications_(
          std::make_shared<const std::vector<std::string>>(std::move(settingsApplications))),
      launches_("system.application.launches") {}

void DesktopApplication::open(const std::string& url, OpenCompletion completion) {
    // The lambda holds its own copy of the address and a share of the list, so it needs nothing
    // from this object when it runs.
    launches_.async([url, completion = std::move(completion),
                     settingsApplications = settingsApplications_]() mutable {
        const auto failure = launch(url, *settingsApplications);
        if (failure) {
            const std::string line = "Application: cannot open " + url + ": " + *failure + "\n";
            std::fwrite(line.data(), 1, line.size(), stderr);
        }
        // A null completion is allowed; a failure is still logged.
        if (completion) {
            // The completion gets true exactly when `launch` reported no failure.
            MainQueue::async(
                [completion = std::move(completion), opened = !failure] { completion(opened); });
        }
    });
}

// This answers on the caller's thread; true only means a handler exists, not that a later launch
// will succeed.
bool DesktopApplication::canOpenURL(const std::string& url) {
    return canOpen(url, *settingsApplications_);
}

}  // namespace platform::system
