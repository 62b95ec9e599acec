/*
 * Finds the session bus and opens private D-Bus connections, each with a fresh GLib main context.
 * That context is pushed as thread-default while the connection is made and stays pushed until the
 * destructor, or a failed `connect`, pops and releases it. Calls block until their reply arrives,
 * while signals and other queued work run only when `iterate` turns that context. GLib errors
 * become `Error` values, with any remote D-Bus name split from the message.
 */
#include "platform/system/BusConnection.h"

#include <sys/stat.h>

#include <cstdlib>

namespace platform::system {

std::optional<std::string> BusConnection::sessionAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        address != nullptr && *address != '\0') {
        return std::string(address);
    }
    // Falls back to the per-user socket, accepted only when the path exists and is a socket:
    // XDG_RUNTIME_DIR=/run/user/1000 gives "unix:path=/run/user/1000/bus".
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime != nullptr && *runtime != '\0') {
        const std::string socket = std::string(runtime) + "/bus";
        struct stat status {};
        if (::stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) {
            return "unix:path=" + socket;
        }
    }
    return std::nullopt;
}

Result<std::unique_ptr<BusConnection>, BusConnection::Error> BusConnection::connect(
    const std::string& address, GCancellable* cancellable) {
    GMainContext* context = g_main_context_new();
    // The connection dispatches to the context that is thread-default while it is made.
    g_main_context_push_thread_default(context);
    GError* failure = nullptr;
    // These flags make GIO authenticate as a client and register with the bus, so the connection
    // has a unique name; being made for an address, it is not the process's shared bus connection.
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable, &failure);
    if (connection == nullptr) {
        // On failure anything GIO queued on the context is run, then the context is popped and
        // released, leaving the thread's default context as it was.
        GErrorHolder error(failure);
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
        return errorOf(error.get());
    }
    return std::unique_ptr<BusConnection>(new BusConnection(context, connection));
}

BusConnection::BusConnection(GMainContext* context, GDBusConnection* connection)
    : context_(context), connection_(connection) {}

BusConnection::~BusConnection() {
    // Closed before the last reference held here is dropped.
    g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
    connection_.reset();
    // The connection queues its last notices ("closed") on this context; run them so that they
    // let their references go.
    while (g_main_context_iteration(context_, FALSE)) {
    }
    // Popping needs this context to be the thread's innermost thread-default one, so connections
    // made on one thread are destroyed in the reverse order of their making.
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
}

std::string BusConnection::uniqueName() const {
    const char* name = g_dbus_connection_get_unique_name(connection_.get());
    // Empty when GIO reports no unique name.
    return name == nullptr ? std::string() : std::string(name);
}

Result<GVariantHolder, BusConnection::Error> BusConnection::call(
    const char* destination, const char* path, const char* interface, const char* method,
    GVariant* parameters, const GVariantType* replyType, GCancellable* cancellable) {
    GError* failure = nullptr;
    // Waits with GIO's default timeout (-1); a reply whose type differs from `replyType` comes
    // back as an error.
    GVariant* reply = g_dbus_connection_call_sync(
        connection_.get(), destination, path, interface, method, parameters, replyType,
        G_DBUS_CALL_FLAGS_NONE, -1, cancellable, &failure);
    if (reply == nullptr) {
        GErrorHolder error(failure);
        return errorOf(error.get());
    }
    return GVariantHolder(reply);
}

void BusConnection::iterate(bool mayBlock) {
    g_main_context_iteration(context_, mayBlock ? TRUE : FALSE);
}

BusConnection::Error BusConnection::errorOf(GError* error) {
    Error result;
    // A remote error carries its D-Bus name inside the GError message. A message such as
    // "GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: …" leaves that name in `name` and
    // only the rest in `message`.
    if (gchar* remote = g_dbus_error_get_remote_error(error)) {
        result.name = remote;
        g_free(remote);
        g_dbus_error_strip_remote_error(error);
    }
    result.message = error->message;
    return result;
}

}  // namespace platform::system
