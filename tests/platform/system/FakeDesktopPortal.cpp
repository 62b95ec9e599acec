/*
 * Runs a scripted desktop portal and permission store on a private bus for tests, on its own
 * thread. The constructor starts `serve`, which connects, registers objects from the introspection
 * XML according to the script, claims the bus names, and then reports ready or failed through
 * `changed_`. Bus calls reach `handle` through the shared vtable and `onMethod`. `handle` runs
 * under `mutex_`, records each call in `seen_`, and either answers from the script at once or
 * parks a location request in `waitingRequest_`. `respond` and `stop` queue their effect under the
 * mutex and wake the bus context, so the serve loop acts on them between iterations.
 */
#include "tests/platform/system/FakeDesktopPortal.h"

#include "platform/system/DesktopPortal.h"

#include <chrono>
#include <stdexcept>

#include "platform/system/BusConnection.h"

namespace platform::system {

namespace {

// Declares only the methods and the property the fake answers. `serve` and `handle` look
// interfaces up here by name, so any interface they register must appear in this XML.
constexpr const char* introspection = R"(
<node>
  <interface name="org.freedesktop.portal.Location">
    <method name="CreateSession">
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="Start">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.Email">
    <method name="ComposeEmail">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.portal.Session">
    <method name="Close"/>
  </interface>
  <interface name="org.freedesktop.impl.portal.PermissionStore">
    <method name="Lookup">
      <arg type="s" name="table" direction="in"/>
      <arg type="s" name="id" direction="in"/>
      <arg type="a{sas}" name="permissions" direction="out"/>
      <arg type="v" name="data" direction="out"/>
    </method>
  </interface>
</node>)";

// Turns a unique bus name into the path element the portal uses. It drops a leading ':' and turns
// each '.' into '_', so ":1.42" becomes "1_42".
std::string senderPart(const std::string& sender) {
    std::string part = sender.starts_with(':') ? sender.substr(1) : sender;
    for (char& c : part) {
        if (c == '.') {
            c = '_';
        }
    }
    return part;
}

// The text under `key` of the options dictionary that is argument `index` of a call.
std::string option(GVariant* parameters, gsize index, const char* key) {
    // The child must be an a{sv} dictionary; the result is empty when the key is absent. "&s"
    // borrows the text from `options`, so it is copied into `found` before `options` is released.
    GVariant* options = g_variant_get_child_value(parameters, index);
    const gchar* value = nullptr;
    std::string found;
    if (g_variant_lookup(options, key, "&s", &value)) {
        found = value;
    }
    g_variant_unref(options);
    return found;
}

// What a ComposeEmail call asked for.
FakeDesktopPortal::Email emailOf(GVariant* parameters) {
    // "&s" borrows `parent` from `parameters`, which outlives this call. "@a{sv}" takes a new
    // reference to `options`, released at the end, and every borrowed text is copied before that.
    const gchar* parent = nullptr;
    GVariant* options = nullptr;
    g_variant_get(parameters, "(&s@a{sv})", &parent, &options);
    FakeDesktopPortal::Email email;
    email.parentWindow = parent;
    const gchar* text = nullptr;
    // Presence is recorded apart from the text, so an explicitly empty subject can be told from no
    // subject.
    if ((email.hasSubject = g_variant_lookup(options, "subject", "&s", &text))) {
        email.subject = text;
    }
    if ((email.hasBody = g_variant_lookup(options, "body", "&s", &text))) {
        email.body = text;
    }
    if (g_variant_lookup(options, "handle_token", "&s", &text)) {
        email.handleToken = text;
    }
    // Addresses count only when typed "as". `g_variant_get_strv` returns a container whose strings
    // belong to the variant, so the strings are copied and only the container is freed.
    if (GVariant* addresses = g_variant_lookup_value(options, "addresses", G_VARIANT_TYPE("as"))) {
        gsize count = 0;
        const gchar** texts = g_variant_get_strv(addresses, &count);
        email.addresses.assign(texts, texts + count);
        g_free(static_cast<gpointer>(texts));
        g_variant_unref(addresses);
    }
    g_variant_unref(options);
    return email;
}

// Where the portal puts the object of one call:
// "/org/freedesktop/portal/desktop/KIND/SENDER/TOKEN".
std::string objectPath(const char* kind, const std::string& sender, const std::string& token) {
    // For example, kind "request", sender ":1.7" and token "t1" give
    // "/org/freedesktop/portal/desktop/request/1_7/t1".
    return std::string("/org/freedesktop/portal/desktop/") + kind + "/" + senderPart(sender) + "/" +
           token;
}

// Builds the a{sas} map that `Lookup` returns, with one entry per app id. "^as" reads a
// NULL-terminated array, hence the trailing nullptr. The `c_str` pointers stay valid because
// `entries` outlives the builder.
GVariant* permissionsOf(const std::map<std::string, std::vector<std::string>>& entries) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sas}"));
    for (const auto& [app, permissions] : entries) {
        std::vector<const gchar*> strings;
        for (const std::string& permission : permissions) {
            strings.push_back(permission.c_str());
        }
        strings.push_back(nullptr);
        g_variant_builder_add(&builder, "{s^as}", app.c_str(), strings.data());
    }
    return g_variant_builder_end(&builder);
}

// Sends the Response signal only to `sender`, with the given code and an empty results dictionary.
void emitResponse(GDBusConnection* connection, const std::string& sender, const std::string& path,
                  guint32 code) {
    g_dbus_connection_emit_signal(
        connection, sender.c_str(), path.c_str(), platform::system::desktopPortal::requestInterface,
        "Response",
        g_variant_new("(u@a{sv})", code, g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)),
        nullptr);
}

}  // namespace

// Waits at most 60 seconds for `serve` to set `serving_` or `failed_`. On a timeout or a failure
// it joins the thread and throws, so a constructed object is always serving.
FakeDesktopPortal::FakeDesktopPortal(std::string busAddress, Script script)
    : busAddress_(std::move(busAddress)), script_(std::move(script)) {
    thread_ = std::thread([this] { serve(); });
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, std::chrono::seconds(60),
                           [this] { return serving_ || failed_; }) ||
        failed_) {
        // The lock is released before joining because `serve` takes `mutex_` to report its result.
        lock.unlock();
        thread_.join();
        throw std::runtime_error("fake desktop portal: cannot serve on " + busAddress_);
    }
}

// `stop` makes the serve loop end on its next pass; if `serve` already failed, the thread has
// returned and the join completes at once.
FakeDesktopPortal::~FakeDesktopPortal() {
    stop();
    thread_.join();
}

// Codes are queued and used first in, first out, one for each parked request. A code sent while no
// request waits stays queued until a `Start` parks one. The wakeup happens only while serving,
// because `context_` is set only then.
void FakeDesktopPortal::respond(guint32 code) {
    std::lock_guard lock(mutex_);
    responses_.push_back(code);
    if (serving_) {
        g_main_context_wakeup(context_);
    }
}

// A refused `Start` also counts, since `handle` records the token before it checks `refuseStart`.
bool FakeDesktopPortal::waitForStart() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60),
                             [this] { return !seen_.handleTokens.empty(); });
}

// Counts every draft since the portal started, not only the ones after this call.
bool FakeDesktopPortal::waitForEmails(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60),
                             [this, count] { return seen_.emails.size() >= count; });
}

void FakeDesktopPortal::stop() {
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
    if (serving_) {
        g_main_context_wakeup(context_);
    }
}

// Returns a copy taken under the lock, so the test reads a consistent snapshot while calls keep
// arriving.
FakeDesktopPortal::Seen FakeDesktopPortal::seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

void FakeDesktopPortal::serve() {
    // A failed connection is reported through `failed_`, which makes the constructor throw.
    auto connected = BusConnection::connect(busAddress_, nullptr);
    if (!connected) {
        std::lock_guard lock(mutex_);
        failed_ = true;
        changed_.notify_all();
        return;
    }
    BusConnection& bus = *connected.value();
    // Kept in `node_` because `handle` later registers Session objects from it.
    node_ = g_dbus_node_info_new_for_xml(introspection, nullptr);

    // Every registration shares one vtable with `this` as user data; the ids are kept so that
    // everything is unregistered on exit.
    auto publish = [&](const char* path, const char* interface) {
        registrations_.push_back(g_dbus_connection_register_object(
            bus.get(), path, g_dbus_node_info_lookup_interface(node_, interface), &handlers(), this,
            nullptr, nullptr));
    };
    // Starts true and is only ever ANDed, so any refused name makes the whole setup fail.
    bool owned = true;
    auto own = [&](const char* name) {
        // 4: do not queue; the name is free on a private bus (1: it is ours).
        auto reply = bus.call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "RequestName",
                              g_variant_new("(su)", name, 4u), G_VARIANT_TYPE("(u)"), nullptr);
        guint32 result = 0;
        if (reply) {
            g_variant_get(reply.value().get(), "(u)", &result);
        }
        owned = owned && result == 1;
    };
    // Copied under the lock because `handle` changes `script_` under the same mutex.
    Script script;
    {
        std::lock_guard lock(mutex_);
        script = script_;
    }
    // Location is published only for `withLocation`. Email is published for both other kinds, and
    // the portal name is claimed only then, so `absent` with `runsStore` serves the store alone.
    // Objects are registered before their name is claimed.
    if (script.portal == Portal::withLocation) {
        publish(platform::system::desktopPortal::objectPath, "org.freedesktop.portal.Location");
    }
    if (script.portal != Portal::absent) {
        publish(platform::system::desktopPortal::objectPath, "org.freedesktop.portal.Email");
        own(platform::system::desktopPortal::busName);
    }
    if (script.runsStore) {
        publish("/org/freedesktop/impl/portal/PermissionStore",
                "org.freedesktop.impl.portal.PermissionStore");
        own("org.freedesktop.impl.portal.PermissionStore");
    }
    {
        // `context_` is published together with `serving_`, so `respond` and `stop` only ever wake
        // a context that exists.
        std::lock_guard lock(mutex_);
        context_ = bus.context();
        serving_ = owned;
        failed_ = !owned;
        changed_.notify_all();
    }
    // Each pass first checks for a stop, then sends a queued code if a request waits, and then
    // blocks in `iterate` until a bus message or a wakeup arrives. The lock is released before
    // blocking, so `handle` can take it.
    while (owned) {
        {
            std::lock_guard lock(mutex_);
            if (stopRequested_) {
                serving_ = false;
                break;
            }
            // For example, `respond(0)` called before `Start` stays queued. `Start` then parks its
            // request, and on the next pass 0 is emitted and the request is cleared.
            if (!responses_.empty() && waitingRequest_) {
                emitResponse(bus.get(), waitingRequest_->first, waitingRequest_->second,
                             responses_.front());
                responses_.erase(responses_.begin());
                waitingRequest_.reset();
            }
        }
        bus.iterate(true);
    }
    // This also removes the Session objects that `CreateSession` registered.
    for (guint registration : registrations_) {
        g_dbus_connection_unregister_object(bus.get(), registration);
    }
    registrations_.clear();
    g_dbus_node_info_unref(node_);
    // Leaving here closes the connection, and the bus drops the names.
}

void FakeDesktopPortal::handle(GDBusConnection* connection, const gchar* sender,
                               const gchar* interface, const gchar* method, GVariant* parameters,
                               GDBusMethodInvocation* invocation) {
    const std::string name(method);
    // The whole call runs under `mutex_`, so `seen_`, `script_` and `waitingRequest_` change
    // together for the waiting test thread.
    std::lock_guard lock(mutex_);
    if (g_strcmp0(interface, "org.freedesktop.impl.portal.PermissionStore") == 0) {
        const gchar* table = nullptr;
        const gchar* id = nullptr;
        g_variant_get(parameters, "(&s&s)", &table, &id);
        // Answers only table "location", id "location", and only while something is stored;
        // anything else gets NotFound.
        if (g_strcmp0(table, "location") != 0 || g_strcmp0(id, "location") != 0 ||
            script_.stored.empty()) {
            g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.portal.Error.NotFound", "No entry for location");
            return;
        }
        g_dbus_method_invocation_return_value(
            invocation,
            g_variant_new("(@a{sas}v)", permissionsOf(script_.stored), g_variant_new_byte(0)));
        return;
    }
    // Every call on a Session object counts as a close; Close is the only method declared there.
    if (g_strcmp0(interface, "org.freedesktop.portal.Session") == 0) {
        ++seen_.closedSessions;
        g_dbus_method_invocation_return_value(invocation, nullptr);
        return;
    }
    // The token is read from the options at argument 0. A Session object is registered at the
    // derived path, for example ".../session/1_7/s1", so that Close reaches `handle`, and its id
    // is kept for unregistering.
    if (name == "CreateSession") {
        const std::string token = option(parameters, 0, "session_handle_token");
        seen_.sessionTokens.push_back(token);
        const std::string path = objectPath("session", sender, token);
        registrations_.push_back(g_dbus_connection_register_object(
            connection, path.c_str(),
            g_dbus_node_info_lookup_interface(node_, "org.freedesktop.portal.Session"), &handlers(),
            this, nullptr, nullptr));
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));
        return;
    }
    if (name == "Start") {
        // The options are argument 2, after the session handle and the parent window.
        const std::string token = option(parameters, 2, "handle_token");
        seen_.handleTokens.push_back(token);
        changed_.notify_all();
        if (script_.refuseStart) {
            g_dbus_method_invocation_return_dbus_error(invocation,
                                                       "org.freedesktop.portal.Error.NotAllowed",
                                                       "Location services disabled");
            return;
        }
        const std::string path = objectPath("request", sender, token);
        // The reply with the handle goes out before any Response, so the client learns the path
        // before the signal.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));
        // Merged before answering, replacing an app's earlier entry, so a later Lookup sees what
        // this request granted.
        for (const auto& [app, permissions] : script_.storedOnStart) {
            script_.stored[app] = permissions;
        }
        if (script_.response) {
            emitResponse(connection, sender, path, *script_.response);
        } else {
            // `emplace` replaces any request that was already parked, so only the latest one is
            // answered.
            waitingRequest_.emplace(sender, path);
        }
        return;
    }
    if (name == "ComposeEmail") {
        Email email = emailOf(parameters);
        // An empty handle token yields a path that ends in "/".
        const std::string path = objectPath("request", sender, email.handleToken);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));
        // The reply is on the bus before the test hears of the draft: a portal that quits now
        // quits with its dialogue open (closing drops what was not written yet).
        g_dbus_connection_flush_sync(connection, nullptr, nullptr);
        seen_.emails.push_back(std::move(email));
        changed_.notify_all();
        // Without `emailResponse` the request is never answered.
        if (script_.emailResponse) {
            emitResponse(connection, sender, path, *script_.emailResponse);
        }
        return;
    }
    // Any other method name gets UnknownMethod.
    g_dbus_method_invocation_return_dbus_error(
        invocation, "org.freedesktop.DBus.Error.UnknownMethod", "Unknown method");
}

const GDBusInterfaceVTable& FakeDesktopPortal::handlers() {
    // One static table is shared by every registered object; only method calls and property reads
    // are filled in.
    static const GDBusInterfaceVTable table = [] {
        GDBusInterfaceVTable entries{};
        entries.method_call = onMethod;
        entries.get_property = onGetProperty;
        return entries;
    }();
    return table;
}

// User data is the portal passed at registration. The object path is dropped because `handle`
// dispatches on interface and method.
void FakeDesktopPortal::onMethod(GDBusConnection* connection, const gchar* sender, const gchar*,
                                 const gchar* interface, const gchar* method, GVariant* parameters,
                                 GDBusMethodInvocation* invocation, gpointer portal) {
    static_cast<FakeDesktopPortal*>(portal)->handle(connection, sender, interface, method,
                                                    parameters, invocation);
}

// Answers every property read with 1; the only declared property is Location's version.
GVariant* FakeDesktopPortal::onGetProperty(GDBusConnection*, const gchar*, const gchar*,
                                           const gchar*, const gchar*, GError**, gpointer) {
    return g_variant_new_uint32(1);
}

}  // namespace platform::system
