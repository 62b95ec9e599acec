/*
 * Runs a portal with only the e-mail interface on a test bus, on a thread with its own main
 * context. The constructor builds a `Service`, starts `serve` on a thread and waits on a promise
 * that carries either readiness or a `std::runtime_error`. `serve` connects, registers the Email
 * object, claims the portal name and runs the loop. Each ComposeEmail call goes to `onMethodCall`,
 * which replies, records a `Call` under the service mutex, wakes waiters and, if a response is
 * set, emits it. The destructor queues a quit on the service context and joins, after which
 * `serve` unregisters and closes the connection.
 */
#include "tests/platform/system/FakeEmailPortal.h"

#include "platform/system/DesktopPortal.h"

#include <gio/gio.h>

#include <algorithm>
#include <condition_variable>
#include <future>
#include <stdexcept>

namespace testsupport {
namespace {

constexpr const char* introspection = R"(<node>
  <interface name="org.freedesktop.portal.Email">
    <method name="ComposeEmail">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
  </interface>
</node>)";

// Checks for the key whatever the type of its value, whereas `optionText` accepts only strings, so
// `hasSubject` can be true while `subject` is empty.
bool hasOption(GVariant* options, const char* key) {
    GVariant* value = g_variant_lookup_value(options, key, nullptr);
    if (value == nullptr) {
        return false;
    }
    g_variant_unref(value);
    return true;
}

// Returns "" when the key is absent. The text is borrowed from `options` and copied into the
// returned string before the caller releases `options`.
std::string optionText(GVariant* options, const char* key) {
    const gchar* text = nullptr;
    return g_variant_lookup(options, key, "&s", &text) ? text : "";
}

}  // namespace

struct FakeEmailPortal::Service {
    const std::optional<std::uint32_t> response;
    // Created at construction and freed in the destructor, which runs only after the thread has
    // been joined. Method calls are dispatched in this context, not the process default.
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);

    // Mutable so that the const `calls` and `waitForCalls` can lock.
    mutable std::mutex mutex;
    mutable std::condition_variable called;
    std::vector<Call> calls;

    explicit Service(std::optional<std::uint32_t> response) : response(response) {}
    ~Service() {
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }

    // Path, interface and method are ignored because ComposeEmail is the only method registered.
    static void onMethodCall(GDBusConnection* connection, const gchar* sender, const gchar*,
                             const gchar*, const gchar*, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer data) {
        auto& service = *static_cast<Service*>(data);
        const gchar* parent = nullptr;
        GVariant* options = nullptr;
        g_variant_get(parameters, "(&s@a{sv})", &parent, &options);

        Call call;
        call.parentWindow = parent;
        call.subject = optionText(options, "subject");
        call.body = optionText(options, "body");
        call.hasSubject = hasOption(options, "subject");
        call.hasBody = hasOption(options, "body");
        call.handleToken = optionText(options, "handle_token");
        if (GVariant* addresses =
                g_variant_lookup_value(options, "addresses", G_VARIANT_TYPE("as"))) {
            gsize count = 0;
            const gchar** texts = g_variant_get_strv(addresses, &count);
            call.addresses.assign(texts, texts + count);
            g_free(texts);
            g_variant_unref(addresses);
        }
        g_variant_unref(options);

        // Skips the leading ':' of the unique name and turns '.' into '_', so ":1.7" becomes
        // "1_7".
        std::string senderPart = sender + 1;
        std::replace(senderPart.begin(), senderPart.end(), '.', '_');
        const std::string handle =
            "/org/freedesktop/portal/desktop/request/" + senderPart + "/" + call.handleToken;
        // The reply is sent before the call is recorded, so a waiter that wakes sees a request the
        // client already has.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
        {
            std::lock_guard lock(service.mutex);
            service.calls.push_back(std::move(call));
        }
        service.called.notify_all();
        if (!service.response) {
            return;
        }
        // Empty results; passing the builder to "a{sv}" ends it. The signal is addressed to the
        // caller only.
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        g_dbus_connection_emit_signal(
            connection, sender, handle.c_str(), platform::system::desktopPortal::requestInterface,
            "Response", g_variant_new("(ua{sv})", *service.response, &results), nullptr);
    }

    // Runs on the portal's thread until the loop is told to quit.
    void serve(const std::string& busAddress, std::promise<void>& ready) {
        // Made the thread default before connecting and registering, so the connection's callbacks
        // run in this loop.
        g_main_context_push_thread_default(context);
        GError* error = nullptr;
        // Connects as a client of a message bus, which registers the connection with the bus
        // before returning.
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            busAddress.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
        guint registration = 0;
        if (connection) {
            // Static because the registration keeps using the table after this function returns.
            // `interfaces[0]` is Email, the only interface in the XML.
            static const GDBusInterfaceVTable vtable = {onMethodCall, nullptr, nullptr, {}};
            registration = g_dbus_connection_register_object(
                connection, platform::system::desktopPortal::objectPath, node->interfaces[0],
                &vtable, this, nullptr, &error);
        }
        // A failure at any step leaves `owned` null, and the first error's message reaches the
        // constructor.
        GVariant* owned = nullptr;
        if (registration != 0) {
            // 4: fail rather than queue behind another owner.
            owned = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "RequestName", g_variant_new("(su)", platform::system::desktopPortal::busName, 4u),
                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
        }
        if (owned == nullptr) {
            ready.set_exception(std::make_exception_ptr(
                std::runtime_error(std::string("the fake portal cannot serve: ") +
                                   (error != nullptr ? error->message : "unknown error"))));
        } else {
            g_variant_unref(owned);
            ready.set_value();
            // Blocks until the destructor's quit runs in this context.
            g_main_loop_run(loop);
        }
        if (error != nullptr) {
            g_error_free(error);
        }
        if (registration != 0) {
            g_dbus_connection_unregister_object(connection, registration);
        }
        if (connection) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        g_dbus_node_info_unref(node);
        g_main_context_pop_thread_default(context);
    }
};

FakeEmailPortal::FakeEmailPortal(const std::string& busAddress,
                                 std::optional<std::uint32_t> response)
    : service_(std::make_unique<Service>(response)) {
    std::promise<void> ready;
    auto served = ready.get_future();
    // `ready` lives on the constructor's stack. `serve` touches it only before running the loop,
    // and the constructor stays in `get` until then.
    thread_ = std::thread([this, busAddress, &ready] { service_->serve(busAddress, ready); });
    try {
        served.get();
    } catch (...) {
        // On failure the thread has already finished its teardown, so the join returns, and
        // `service_` is freed as the exception leaves.
        thread_.join();
        throw;
    }
}

FakeEmailPortal::~FakeEmailPortal() {
    // Through the portal's own context, so that the loop ends even if it has not started yet.
    g_main_context_invoke(
        service_->context,
        [](gpointer loop) {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        service_->loop);
    // After the join, `~Service` frees the loop and the context.
    thread_.join();
}

std::vector<FakeEmailPortal::Call> FakeEmailPortal::calls() const {
    std::lock_guard lock(service_->mutex);
    return service_->calls;
}

// Has no timeout, returns at once when `count` calls have already come, and counts every call
// since the portal started.
void FakeEmailPortal::waitForCalls(std::size_t count) const {
    std::unique_lock lock(service_->mutex);
    service_->called.wait(lock, [&] { return service_->calls.size() >= count; });
}

}  // namespace testsupport
