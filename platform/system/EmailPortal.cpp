#include "platform/system/EmailPortal.h"

#include <unistd.h>

#include <atomic>
#include <optional>

#include "platform/system/BusConnection.h"
#include "platform/system/DesktopPortal.h"
#include "platform/system/PortalRequest.h"

namespace platform::system {
namespace {

constexpr const char* emailInterface = "org.freedesktop.portal.Email";

using Answer = EmailPortal::Answer;

Answer unavailable(std::string reason) {
    return {Answer::Kind::unavailable, 0, std::move(reason)};
}

Answer failed(std::string reason) {
    return {Answer::Kind::failed, 0, std::move(reason)};
}

// The bus answers these when nothing on it serves the e-mail interface.
bool meansNoPortal(const BusConnection::Error& error) {
    for (const char* name :
         {"org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
          "org.freedesktop.DBus.Error.UnknownMethod", "org.freedesktop.DBus.Error.UnknownInterface",
          "org.freedesktop.DBus.Error.UnknownObject"}) {
        if (error.name == name) {
            return true;
        }
    }
    return false;
}

// "NAME: message", or the message alone where the bus or the peer sent no error name.
std::string describe(const BusConnection::Error& error) {
    return error.name.empty() ? error.message : error.name + ": " + error.message;
}

// A token that no other request of this process uses; the portal names the request after it.
std::string nextHandleToken() {
    static std::atomic<unsigned> counter{0};
    return "tallyra_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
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

}  // namespace

EmailPortal::Answer EmailPortal::compose(const MailDraft& draft) {
    const std::optional<std::string> address = BusConnection::sessionAddress();
    if (!address) {
        return unavailable(
            "no session bus (DBUS_SESSION_BUS_ADDRESS is not set and there is no socket "
            "$XDG_RUNTIME_DIR/bus)");
    }
    auto connected = BusConnection::connect(*address, nullptr);
    if (!connected) {
        return unavailable("cannot connect to the session bus (" + describe(connected.error()) +
                           ")");
    }
    BusConnection& bus = *connected.value();

    const std::string token = nextHandleToken();
    // Listening before the call: the portal may answer before its reply to the call arrives.
    PortalRequest request(bus, token, nullptr);
    const auto reply =
        bus.call(desktopPortal::busName, desktopPortal::objectPath, emailInterface, "ComposeEmail",
                 composeParameters(draft, token), G_VARIANT_TYPE("(o)"), nullptr);
    constexpr const char* wentAway = "the desktop portal went away before it answered";
    if (!reply) {
        if (g_dbus_connection_is_closed(bus.get())) {
            return failed(wentAway);
        }
        if (meansNoPortal(reply.error())) {
            return unavailable("no desktop portal for e-mail (" + describe(reply.error()) + ")");
        }
        return failed("the desktop portal refused the draft (" + describe(reply.error()) + ")");
    }
    // Portals older than the handle token name the request themselves.
    const gchar* handle = nullptr;
    g_variant_get(reply.value().get(), "(&o)", &handle);
    request.setReturnedPath(handle);
    const PortalRequest::Outcome outcome = request.wait();
    return outcome.response ? Answer{Answer::Kind::answered, *outcome.response, {}}
                            : failed(wentAway);
}

}  // namespace platform::system
