#pragma once

#include <gio/gio.h>

#include <optional>
#include <string>

#include "platform/system/GlibHandles.h"

namespace platform::system {

class BusConnection;

// The wait for the desktop portal's answer to one call made with a handle token. The portal
// answers with a Response signal from the request object that it names after the token (see
// `desktopPortal::requestPathFor`); portals older than the handle token name that object
// themselves, which their reply to the call says (`setReturnedPath`). A Response from either path
// counts; Responses to other requests do not.
//
// Make it before the call, so that no answer can come first: from then on, for as long as it
// lives, it listens for the Response, for the portal's name losing its owner, for the connection
// closing and for `cancellable` (may be null) being cancelled. `wait` dispatches the connection's
// context until one of those has happened.
//
// Threads: on the thread of its `BusConnection`, which outlives it.
class PortalRequest {
  public:
    struct Outcome {
        // The portal's response: 0 done, 1 cancelled by the user, 2 ended otherwise; none when it
        // did not answer.
        std::optional<guint32> response;
        // The portal left the bus, or the connection closed. Neither this nor a response: the wait
        // was cancelled.
        bool portalGone = false;
    };

    PortalRequest(BusConnection& bus, const std::string& token, GCancellable* cancellable);
    ~PortalRequest();
    PortalRequest(const PortalRequest&) = delete;
    PortalRequest& operator=(const PortalRequest&) = delete;

    // The request path that the portal's reply to the call named.
    void setReturnedPath(std::string path);

    Outcome wait();

  private:
    static void onResponse(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                           const gchar*, GVariant* parameters, gpointer request);
    static void onNameOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                   const gchar*, GVariant* parameters, gpointer request);
    static void onClosed(GDBusConnection*, gboolean, GError*, gpointer request);
    static void onCancelled(GCancellable*, gpointer context);

    BusConnection& bus_;
    const std::string requestPath_;
    std::string returnedPath_;
    Outcome outcome_;
    GCancellable* const cancellable_;
    guint responses_ = 0;
    guint owners_ = 0;
    gulong closed_ = 0;
    gulong cancelHandler_ = 0;
};

}  // namespace platform::system
