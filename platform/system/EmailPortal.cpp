#include "platform/system/EmailPortal.h"

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <optional>

#include "platform/system/DesktopPortal.h"
#include "platform/system/GlibHandles.h"

namespace platform::system {
namespace {

constexpr const char* portalName = desktopPortal::busName;
constexpr const char* portalPath = desktopPortal::objectPath;
constexpr const char* emailInterface = "org.freedesktop.portal.Email";
constexpr const char* requestInterface = desktopPortal::requestInterface;

using Answer = EmailPortal::Answer;

Answer unavailable(std::string reason) {
    return {Answer::Kind::unavailable, 0, std::move(reason)};
}

Answer failed(std::string reason) {
    return {Answer::Kind::failed, 0, std::move(reason)};
}

// The bus answers these when nothing on it serves the e-mail interface.
bool meansNoPortal(const GError* error) {
    for (const GDBusError code :
         {G_DBUS_ERROR_SERVICE_UNKNOWN, G_DBUS_ERROR_NAME_HAS_NO_OWNER, G_DBUS_ERROR_UNKNOWN_METHOD,
          G_DBUS_ERROR_UNKNOWN_INTERFACE, G_DBUS_ERROR_UNKNOWN_OBJECT}) {
        if (g_error_matches(error, G_DBUS_ERROR, code)) {
            return true;
        }
    }
    return false;
}

// Makes `context` the thread's default for one scope, so that the connection's signals and its
// "closed" notice arrive there.
class ThreadDefaultContext {
  public:
    explicit ThreadDefaultContext(GMainContext* context) : context_(context) {
        g_main_context_push_thread_default(context_);
    }
    ~ThreadDefaultContext() { g_main_context_pop_thread_default(context_); }
    ThreadDefaultContext(const ThreadDefaultContext&) = delete;
    ThreadDefaultContext& operator=(const ThreadDefaultContext&) = delete;

  private:
    GMainContext* context_;
};

// A token that no other request of this process uses; the portal names the request after it.
std::string nextHandleToken() {
    static std::atomic<unsigned> counter{0};
    return "tallyra_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

// The path of the request object that the portal makes for `token`: the sender's unique name
// without its colon and with its dots turned into underscores.
std::string requestPath(GDBusConnection* connection, const std::string& token) {
    std::string sender = g_dbus_connection_get_unique_name(connection);
    if (!sender.empty() && sender.front() == ':') {
        sender.erase(0, 1);
    }
    std::replace(sender.begin(), sender.end(), '.', '_');
    return std::string(portalPath) + "/request/" + sender + "/" + token;
}

GVariant* composeParameters(const MailDraft& draft, const std::string& token) {
    GVariantBuilder addresses;
    g_variant_builder_init(&addresses, G_VARIANT_TYPE_STRING_ARRAY);
    for (const auto& recipient : draft.toRecipients) {
        if (!recipient.empty()) {
            g_variant_builder_add(&addresses, "s", recipient.c_str());
        }
    }
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "addresses", g_variant_builder_end(&addresses));
    if (!draft.subject.empty()) {
        g_variant_builder_add(&options, "{sv}", "subject",
                              g_variant_new_string(draft.subject.c_str()));
    }
    if (!draft.body.empty()) {
        g_variant_builder_add(&options, "{sv}", "body", g_variant_new_string(draft.body.c_str()));
    }
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    // No parent window: the portal's dialogue stands on its own.
    return g_variant_new("(sa{sv})", "", &options);
}

// What the connection told us while we waited.
struct Waiting {
    std::optional<std::uint32_t> response;
    bool closed = false;
};

void onResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                GVariant* parameters, gpointer data) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) {
        return;
    }
    guint32 response = 0;
    g_variant_get(parameters, "(u@a{sv})", &response, nullptr);
    static_cast<Waiting*>(data)->response = response;
}

void onClosed(GDBusConnection*, gboolean, GError*, gpointer data) {
    static_cast<Waiting*>(data)->closed = true;
}

// Listens for the Response signal at one request path for as long as it lives.
class ResponseSubscription {
  public:
    ResponseSubscription(GDBusConnection* connection, const std::string& path, Waiting& waiting)
        : connection_(connection),
          id_(g_dbus_connection_signal_subscribe(
              connection, portalName, requestInterface, "Response", path.c_str(), nullptr,
              G_DBUS_SIGNAL_FLAGS_NONE, onResponse, &waiting, nullptr)) {}
    ~ResponseSubscription() { g_dbus_connection_signal_unsubscribe(connection_, id_); }
    ResponseSubscription(const ResponseSubscription&) = delete;
    ResponseSubscription& operator=(const ResponseSubscription&) = delete;

  private:
    GDBusConnection* connection_;
    guint id_;
};

}  // namespace

EmailPortal::Answer EmailPortal::compose(const MailDraft& draft) {
    const GMainContextHolder context(g_main_context_new());
    const ThreadDefaultContext scope(context.get());

    GError* error = nullptr;
    const GTextHolder address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    if (!address) {
        return unavailable("no session bus (" + messageOf(GErrorHolder(error)) + ")");
    }
    const GObjectHolder<GDBusConnection> connection(g_dbus_connection_new_for_address_sync(
        address.get(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error));
    if (!connection) {
        return unavailable("cannot connect to the session bus (" + messageOf(GErrorHolder(error)) +
                           ")");
    }

    Waiting waiting;
    const gulong closedHandler =
        g_signal_connect(connection.get(), "closed", G_CALLBACK(onClosed), &waiting);
    const std::string token = nextHandleToken();
    // Listening before the call: the portal may answer before its reply to the call arrives.
    std::optional<ResponseSubscription> subscription;
    subscription.emplace(connection.get(), requestPath(connection.get(), token), waiting);

    const GVariantHolder reply(g_dbus_connection_call_sync(
        connection.get(), portalName, portalPath, emailInterface, "ComposeEmail",
        composeParameters(draft, token), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
        &error));
    Answer answer{Answer::Kind::failed, 0, {}};
    constexpr const char* wentAway = "the desktop portal went away before it answered";
    if (!reply) {
        const GErrorHolder failure(error);
        if (g_dbus_connection_is_closed(connection.get()) ||
            g_error_matches(failure.get(), G_IO_ERROR, G_IO_ERROR_CLOSED)) {
            answer = failed(wentAway);
        } else if (meansNoPortal(failure.get())) {
            answer = unavailable("no desktop portal for e-mail (" + messageOf(failure) + ")");
        } else {
            answer = failed("the desktop portal refused the draft (" + messageOf(failure) + ")");
        }
    } else {
        // Portals older than the handle token name the request themselves.
        const gchar* handle = nullptr;
        g_variant_get(reply.get(), "(&o)", &handle);
        if (requestPath(connection.get(), token) != handle) {
            subscription.reset();
            subscription.emplace(connection.get(), handle, waiting);
        }
        while (!waiting.response && !waiting.closed) {
            g_main_context_iteration(context.get(), TRUE);
        }
        answer = waiting.response ? Answer{Answer::Kind::answered, *waiting.response, {}}
                                  : failed(wentAway);
    }
    subscription.reset();
    g_signal_handler_disconnect(connection.get(), closedHandler);
    g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
    return answer;
}

}  // namespace platform::system
