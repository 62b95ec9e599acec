#include "platform/system/PortalRequest.h"

#include <utility>

#include "platform/system/BusConnection.h"
#include "platform/system/DesktopPortal.h"

namespace platform::system {

PortalRequest::PortalRequest(BusConnection& bus, const std::string& token,
                             GCancellable* cancellable)
    : bus_(bus), requestPath_(desktopPortal::requestPathFor(bus.uniqueName(), token)) {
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
    if (cancellable != nullptr) {
        cancelSource_.reset(g_cancellable_source_new(cancellable));
        g_source_set_callback(cancelSource_.get(), G_SOURCE_FUNC(onCancelled), this, nullptr);
        g_source_attach(cancelSource_.get(), bus.context());
    }
}

PortalRequest::~PortalRequest() {
    // GLib calls no handler of a subscription once it is gone, even for signals already queued.
    cancelSource_.reset();
    g_signal_handler_disconnect(bus_.get(), closed_);
    g_dbus_connection_signal_unsubscribe(bus_.get(), owners_);
    g_dbus_connection_signal_unsubscribe(bus_.get(), responses_);
}

void PortalRequest::setReturnedPath(std::string path) {
    returnedPath_ = std::move(path);
}

PortalRequest::Outcome PortalRequest::wait() {
    while (!outcome_.response && !outcome_.portalGone && !cancelled_) {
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

gboolean PortalRequest::onCancelled(GCancellable*, gpointer data) {
    static_cast<PortalRequest*>(data)->cancelled_ = true;
    return G_SOURCE_REMOVE;
}

}  // namespace platform::system
