/*
 * Decides location authorization by asking the portal over D-Bus: whether it offers the location
 * interface, what its permission store holds for the app, and else what this process last heard.
 * Each status read opens a connection on the calling thread. A request gets its own Request with a
 * thread that runs ask; ask reads the status and, when nothing is decided, has askPortal open and
 * start a location session and wait for the user through a PortalRequest. The backend's mutex
 * guards the latest request, the asking flag, the remembered answer and the request count, and is
 * not held while a request's thread is joined.
 */
#include "platform/system/PortalLocationBackend.h"

#include <thread>
#include <utility>

#include "platform/dispatch/WorkInFlight.h"
#include "platform/system/BusConnection.h"
#include "platform/system/DesktopPortal.h"
#include "platform/system/PortalRequest.h"

namespace platform::system {

namespace {

constexpr const char* portalName = desktopPortal::busName;
constexpr const char* portalPath = desktopPortal::objectPath;
constexpr const char* locationInterface = "org.freedesktop.portal.Location";
constexpr const char* storeName = "org.freedesktop.impl.portal.PermissionStore";
constexpr const char* storePath = "/org/freedesktop/impl/portal/PermissionStore";
constexpr const char* storeTable = "location";

// The configured address wins; with none, the session address is looked up. A missing address or a
// failed connection both give null, which callers treat as restricted.
std::unique_ptr<BusConnection> connectTo(const std::optional<std::string>& configured,
                                         GCancellable* cancellable) {
    const std::optional<std::string> address =
        configured ? configured : BusConnection::sessionAddress();
    if (!address) {
        return nullptr;
    }
    auto bus = BusConnection::connect(*address, cancellable);
    return bus ? std::move(bus).value() : nullptr;
}

// Whether the portal on the bus offers the location interface: it answers for its version.
bool portalOffersLocation(BusConnection& bus, GCancellable* cancellable) {
    // Only whether the call succeeded counts; the version value itself is not read.
    return bus
        .call(portalName, portalPath, "org.freedesktop.DBus.Properties", "Get",
              g_variant_new("(ss)", locationInterface, "version"), G_VARIANT_TYPE("(v)"),
              cancellable)
        .ok();
}

// The permission that the portal stored for `appId`: its first element is the accuracy granted.
std::optional<AuthorizationStatus> storedDecision(BusConnection& bus, const std::string& appId,
                                                  GCancellable* cancellable) {
    // Looks up the table and entry both named by storeTable; the reply's first child maps app ids
    // to arrays of strings.
    auto reply = bus.call(storeName, storePath, storeName, "Lookup",
                          g_variant_new("(ss)", storeTable, storeTable),
                          G_VARIANT_TYPE("(a{sas}v)"), cancellable);
    if (!reply) {
        // No store, or no entry yet: nothing has been decided.
        return std::nullopt;
    }
    GVariantHolder permissions(g_variant_get_child_value(reply.value().get(), 0));
    const gchar** granted = nullptr;
    // The strings are borrowed from the reply, and only the array is freed below. An app id
    // missing from the map means no decision.
    if (!g_variant_lookup(permissions.get(), appId.c_str(), "^a&s", &granted)) {
        return std::nullopt;
    }
    std::optional<AuthorizationStatus> decision;
    // An empty array decides nothing; ["NONE"] gives denied, and any other first string gives
    // authorized when in use.
    if (granted[0] != nullptr) {
        decision = g_strcmp0(granted[0], "NONE") == 0 ? AuthorizationStatus::denied
                                                      : AuthorizationStatus::authorizedWhenInUse;
    }
    g_free(static_cast<gpointer>(granted));
    return decision;
}

AuthorizationStatus currentStatus(BusConnection& bus, const std::string& appId,
                                  std::optional<AuthorizationStatus> lastAnswer,
                                  GCancellable* cancellable) {
    // A missing portal outweighs a stored permission, which outweighs this process's last answer.
    if (!portalOffersLocation(bus, cancellable)) {
        return AuthorizationStatus::restricted;
    }
    if (std::optional<AuthorizationStatus> stored = storedDecision(bus, appId, cancellable)) {
        return *stored;
    }
    return lastAnswer.value_or(AuthorizationStatus::notDetermined);
}

// Builds a one-entry a{sv} options dictionary; its floating reference is taken by the
// g_variant_new call it is passed to.
GVariant* optionsWith(const char* key, const std::string& value) {
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", key, g_variant_new_string(value.c_str()));
    return g_variant_builder_end(&options);
}

}  // namespace

class PortalLocationBackend::Request {
  public:
    Request(unsigned number, WorkInFlight::Token token)
        : token(std::move(token)), number(number), cancellable(g_cancellable_new()) {}
    // Cancelling first wakes a thread that waits for the user, so the join below does not wait for
    // the user's decision.
    ~Request() {
        g_cancellable_cancel(cancellable.get());
        if (thread.joinable()) {
            thread.join();
        }
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    bool cancelled() const { return g_cancellable_is_cancelled(cancellable.get()) != FALSE; }

    // Taken by the caller, given back when the request waits for the user or ends.
    WorkInFlight::Token token;
    const unsigned number;
    GObjectHolder<GCancellable> cancellable;
    std::thread thread;

    // Set on the request's thread when the portal left the bus while the user was asked.
    bool portalGone = false;
};

PortalLocationBackend::PortalLocationBackend() : PortalLocationBackend(Options{}) {}

PortalLocationBackend::PortalLocationBackend(Options options) : options_(std::move(options)) {}

PortalLocationBackend::~PortalLocationBackend() {
    // Taken out under the lock but destroyed outside it: the request's thread takes mutex_ in
    // lastAnswer and at the end of ask, so joining under the lock could deadlock.
    std::unique_ptr<Request> last;
    {
        std::lock_guard lock(mutex_);
        last = std::move(request_);
    }
    // Cancels the request and waits for its thread.
    last.reset();
}

AuthorizationStatus PortalLocationBackend::authorizationStatus() {
    // No cancellable: the read waits for each bus reply on the calling thread.
    std::unique_ptr<BusConnection> bus = connectTo(options_.busAddress, nullptr);
    if (!bus) {
        return AuthorizationStatus::restricted;
    }
    return currentStatus(*bus, options_.appId, lastAnswer(), nullptr);
}

void PortalLocationBackend::requestWhenInUseAuthorization() {
    std::unique_ptr<Request> finished;
    std::lock_guard lock(mutex_);
    // A request made while another is still asking adds nothing; that one's announcement answers
    // both.
    if (asking_) {
        return;
    }
    asking_ = true;
    finished = std::move(request_);
    // The count gives each request its own number, and so its own handle token: the third request
    // is number 3.
    request_ = std::make_unique<Request>(++requestsMade_, WorkInFlight::begin());
    Request& request = *request_;
    // The thread refers to the Request that request_ owns; Request's destructor joins the thread,
    // so the reference outlives it.
    request.thread = std::thread([this, &request] { ask(request); });
    // `finished` has given its answer; its thread ends at once. It is joined when this returns,
    // after the lock is let go.
}

std::optional<AuthorizationStatus> PortalLocationBackend::lastAnswer() {
    std::lock_guard lock(mutex_);
    return answered_;
}

void PortalLocationBackend::ask(Request& request) {
    GCancellable* cancellable = request.cancellable.get();
    std::optional<AuthorizationStatus> answer;
    bool portalAnswered = false;
    if (std::unique_ptr<BusConnection> bus = connectTo(options_.busAddress, cancellable)) {
        answer = currentStatus(*bus, options_.appId, lastAnswer(), cancellable);
        // Only an undecided status goes to the portal; a decided one is announced as it is.
        if (answer == AuthorizationStatus::notDetermined && !request.cancelled()) {
            answer = askPortal(*bus, request);
            // The answer counts as the portal's only when the portal stayed on the bus; one from a
            // portal that left is announced but not remembered.
            portalAnswered = answer.has_value() && !request.portalGone;
        }
    } else {
        answer = AuthorizationStatus::restricted;
    }
    if (request.cancelled()) {
        // A cancelled request announces nothing, whatever it found.
        answer.reset();
    }
    {
        std::lock_guard lock(mutex_);
        if (portalAnswered && answer) {
            answered_ = answer;
        }
        asking_ = false;
    }
    if (answer) {
        announce(AuthorizationChange{*answer, AuthorizationCallbacks::both});
    }
    request.token.end();
}

std::optional<AuthorizationStatus> PortalLocationBackend::askPortal(BusConnection& bus,
                                                                    Request& request) {
    GCancellable* cancellable = request.cancellable.get();
    // The request number makes the token unique within the process; request 3 gives a token ending
    // in "_3".
    const std::string requestToken = "tallyra_" + std::to_string(request.number);
    // Listen before asking, so that no answer can come first.
    PortalRequest waiting(bus, requestToken, cancellable);

    // Stays restricted unless the portal answers: a failed CreateSession or Start, or a wait that
    // ends with no response, leaves it.
    std::optional<AuthorizationStatus> answer = AuthorizationStatus::restricted;
    std::string session;
    auto created =
        bus.call(portalName, portalPath, locationInterface, "CreateSession",
                 g_variant_new("(@a{sv})", optionsWith("session_handle_token", requestToken)),
                 G_VARIANT_TYPE("(o)"), cancellable);
    if (created) {
        const gchar* path = nullptr;
        g_variant_get(created.value().get(), "(&o)", &path);
        session = path;
        auto started = bus.call(portalName, portalPath, locationInterface, "Start",
                                g_variant_new("(os@a{sv})", session.c_str(), "",
                                              optionsWith("handle_token", requestToken)),
                                G_VARIANT_TYPE("(o)"), cancellable);
        // An error here (the administrator disabled location: NotAllowed; a broken session) leaves
        // location unavailable: restricted.
        if (started) {
            const gchar* handle = nullptr;
            g_variant_get(started.value().get(), "(&o)", &handle);
            // Older portals name the request object themselves; the reply's path lets the wait
            // accept their Response too.
            waiting.setReturnedPath(handle);
            // From here on the user decides, which may take any time.
            request.token.end();
            const PortalRequest::Outcome outcome = waiting.wait();
            request.portalGone = outcome.portalGone;
            if (outcome.response) {
                // A response of 2 (ended otherwise) falls back to the stored permission, and to
                // restricted when there is none.
                answer = *outcome.response == 0   ? AuthorizationStatus::authorizedWhenInUse
                         : *outcome.response == 1 ? AuthorizationStatus::denied
                                                  : storedDecision(bus, options_.appId, cancellable)
                                                        .value_or(AuthorizationStatus::restricted);
            }
        }
    }

    // A session that was never created has an empty path; after cancellation or with the portal
    // gone, closing is skipped.
    if (!session.empty() && !request.cancelled() && !request.portalGone) {
        // Only the permission was wanted, not the position.
        static_cast<void>(bus.call(portalName, session.c_str(), "org.freedesktop.portal.Session",
                                   "Close", nullptr, G_VARIANT_TYPE("()"), cancellable));
    }
    if (request.cancelled()) {
        answer.reset();
    }
    return answer;
}

}  // namespace platform::system
