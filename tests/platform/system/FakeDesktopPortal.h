#pragma once

// A stand-in for the desktop portal (org.freedesktop.portal.Desktop) on a private bus, with its
// location and e-mail interfaces and the permission store, scripted by the test: whether the
// portal and the store run, what the store holds, how the portal answers a location request (at
// once, refused, or when the test says) and a draft (at once, or never). It serves on a thread of
// its own and records what it was asked.

#include <gio/gio.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform::system {

class BusConnection;

class FakeDesktopPortal {
  public:
    // No portal on the bus; a portal with the e-mail interface alone; one with e-mail and location.
    enum class Portal { absent, withoutLocation, withLocation };

    struct Script {
        Portal portal = Portal::withLocation;
        bool runsStore = true;
        // The store's entry "location" of table "location": app id -> permissions.
        std::map<std::string, std::vector<std::string>> stored;
        // Written into the store when a request starts, as the portal does once the user answered.
        std::map<std::string, std::vector<std::string>> storedOnStart;
        // The answer to a request; none: it waits for `respond`.
        std::optional<guint32> response;
        // A request fails as when the administrator has disabled location.
        bool refuseStart = false;
        // The answer to every draft (0 the mail client took it, 1 cancelled, 2 other); none: the
        // portal never answers, as while its dialogue stays open.
        std::optional<guint32> emailResponse;
    };

    // One ComposeEmail call.
    struct Email {
        std::string parentWindow;
        std::vector<std::string> addresses;
        std::string subject;  // empty when not given
        std::string body;     // empty when not given
        bool hasSubject = false;
        bool hasBody = false;
        std::string handleToken;
    };

    struct Seen {
        std::vector<std::string> sessionTokens;  // session_handle_token of each CreateSession
        std::vector<std::string> handleTokens;   // handle_token of each Start
        int closedSessions = 0;
        std::vector<Email> emails;
    };

    // Serves on `busAddress` once the constructor has returned. Throws std::runtime_error when it
    // cannot.
    FakeDesktopPortal(std::string busAddress, Script script);
    ~FakeDesktopPortal();
    FakeDesktopPortal(const FakeDesktopPortal&) = delete;
    FakeDesktopPortal& operator=(const FakeDesktopPortal&) = delete;

    // Answers the request that waits.
    void respond(guint32 code);
    // Waits until a request has started; false when none did (a generous safety net).
    bool waitForStart();
    // Waits until `count` drafts have come; false when they did not (the same safety net).
    bool waitForEmails(std::size_t count);
    // Leaves the bus, as a portal that quits.
    void stop();

    Seen seen() const;

  private:
    void serve();
    void handle(GDBusConnection* connection, const gchar* sender, const gchar* interface,
                const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation);
    static const GDBusInterfaceVTable& handlers();
    static void onMethod(GDBusConnection* connection, const gchar* sender, const gchar* path,
                         const gchar* interface, const gchar* method, GVariant* parameters,
                         GDBusMethodInvocation* invocation, gpointer portal);
    static GVariant* onGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                   const gchar*, GError**, gpointer);

    const std::string busAddress_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Script script_;
    Seen seen_;
    bool serving_ = false;
    bool failed_ = false;
    bool stopRequested_ = false;
    GMainContext* context_ = nullptr;
    std::vector<guint32> responses_;
    std::optional<std::pair<std::string, std::string>> waitingRequest_;  // sender, path
    std::vector<guint> registrations_;                                   // server thread only
    GDBusNodeInfo* node_ = nullptr;                                      // server thread only
    std::thread thread_;
};

}  // namespace platform::system
