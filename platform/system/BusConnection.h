#pragma once

#include <gio/gio.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Result.h"
#include "platform/system/GlibHandles.h"

namespace platform::system {

// A private connection to a D-Bus message bus whose replies and signals are dispatched on a main
// context of its own: while the connection lives, that context is the thread-default context of the
// thread that made it, and signal subscriptions made there run their handlers inside `iterate`.
//
// Threads: make, use and destroy it on one thread. Destruction closes the connection and runs what
// GLib still queued for it, so nothing of it outlives the object.
class BusConnection {
  public:
    // A failed call or connection: the D-Bus error name where the peer or the bus sent one
    // ("org.freedesktop.DBus.Error.ServiceUnknown"), else empty, and the message.
    struct Error {
        std::string name;
        std::string message;
    };

    // The session bus's address: DBUS_SESSION_BUS_ADDRESS, else the socket $XDG_RUNTIME_DIR/bus
    // where it exists; none when neither names one. No other way of finding one is tried (no
    // launcher is started).
    static std::optional<std::string> sessionAddress();

    static Result<std::unique_ptr<BusConnection>, Error> connect(const std::string& address,
                                                                 GCancellable* cancellable);
    ~BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    GDBusConnection* get() const { return connection_.get(); }
    GMainContext* context() const { return context_; }
    // The connection's unique name on the bus (":1.42").
    std::string uniqueName() const;

    // Calls a method and waits for the reply, whose type must be `replyType`. `parameters` is a
    // tuple or null; a floating reference is consumed.
    Result<GVariantHolder, Error> call(const char* destination, const char* path,
                                       const char* interface, const char* method,
                                       GVariant* parameters, const GVariantType* replyType,
                                       GCancellable* cancellable);

    // Dispatches what is due on the connection's context; with `mayBlock`, waits for something
    // first.
    void iterate(bool mayBlock);

  private:
    BusConnection(GMainContext* context, GDBusConnection* connection);

    static Error errorOf(GError* error);

    GMainContext* context_;
    GObjectHolder<GDBusConnection> connection_;
};

}  // namespace platform::system
