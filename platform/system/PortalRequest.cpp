#include "platform/system/PortalRequest.h"

#include <utility>

#include "platform/system/BusConnection.h"
#include "platform/system/DesktopPortal.h"

namespace platform::system {

PortalRequest::PortalRequest(BusConnection& bus, const std::string& token,
                             GCancellable* cancellable)
    : bus_(bus),
      requestPath_(desktopPortal::requestPathFor(bus.uniqueName(), token)),
      cancellable_(cancellable) {
    GDBusConnection* connection = bus.get();
    // Any path: the path that counts is known for sure only once the call has been answered.
    responses_ = g_dbus_connection_signal_subscribe(
        connection, desktopPortal::busName, desktopPortal::requestInterface, "Response", nullptr,
        nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onResponse, this, nullptr);
    owners_ = g_dbus_connection_signal_subscribe(
        connection, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
        "/org/freedesktop/DBus", desktopPortal::busName, G_DBUS_SIGNAL_FLAGS_NONE,
        onNameOwnerChanged, this, nullptr);
    closed_ = g_signal_connect(connection, "closed", G_CALLBACK(onClosed), this);
    // Cancelling happens on another thread: it only wakes the wait, which then reads the
    // cancellable itself. (A cancellable source attached to the context would do the same, but
    // GLib leaks such a source when it is destroyed while another thread cancels.)
    if (cancellable != nullptr) {
        cancelHandler_ =
            g_cancellable_connect(cancellable, G_CALLBACK(onCancelled), bus.context(), nullptr);
    }
}

PortalRequest::~PortalRequest() {
    // GLib calls no handler of a subscription once it is gone, even for signals already queued.
    // Disconnecting waits for a cancel handler that runs on another thread at this moment.
    if (cancelHandler_ != 0) {
        g_cancellable_disconnect(cancellable_, cancelHandler_);
    }
    g_signal_handler_disconnect(bus_.get(), closed_);
    g_dbus_connection_signal_unsubscribe(bus_.get(), owners_);
    g_dbus_connection_signal_unsubscribe(bus_.get(), responses_);
}

void PortalRequest::setReturnedPath(std::string path) {
    returnedPath_ = std::move(path);
}

PortalRequest::Outcome PortalRequest::wait() {
    while (!outcome_.response && !outcome_.portalGone &&
           (cancellable_ == nullptr || g_cancellable_is_cancelled(cancellable_) == FALSE)) {
        bus_.iterate(true);
    }
    return outcome_;
}

void PortalRequest::onResponse(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                               const gchar*, GVariant* parameters, gpointer data) {
    auto& request = *static_cast<PortalRequest*>(data);
    if (path != request.requestPath_ && path != request.returnedPath_) {
        return;
    }
    if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) {
        guint32 code = 0;
        g_variant_get_child(parameters, 0, "u", &code);
        request.outcome_.response = code;
    }
}

void PortalRequest::onNameOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                       const gchar*, GVariant* parameters, gpointer data) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)"))) {
        return;
    }
    const gchar* newOwner = nullptr;
    g_variant_get(parameters, "(&s&s&s)", nullptr, nullptr, &newOwner);
    if (*newOwner == '\0') {
        static_cast<PortalRequest*>(data)->outcome_.portalGone = true;
    }
}

void PortalRequest::onClosed(GDBusConnection*, gboolean, GError*, gpointer data) {
    static_cast<PortalRequest*>(data)->outcome_.portalGone = true;
}

void PortalRequest::onCancelled(GCancellable*, gpointer context) {
    g_main_context_wakeup(static_cast<GMainContext*>(context));
}

}  // namespace platform::system
