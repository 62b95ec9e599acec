#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/system/LocationBackend.h"

namespace platform::system {

class BusConnection;

// Location authorization on the desktop, through the XDG desktop portal's location interface
// (org.freedesktop.portal.Location) on the session bus, and the permission that the portal keeps
// for the app in its permission store (table "location", entry "location").
//
// Status: "restricted" where there is no session bus or no location portal on it: location is then
// not available to the app, and nothing the user can do from the app changes that, which is what
// the phone means by restricted (denied would say the user refused). Where the portal runs, the
// stored permission decides: accuracy "NONE" is denied, any other accuracy authorized when in use
// (the portal gives location to a running app only). Without a stored permission, the answer of
// this process's last request counts, and before any, "not determined".
//
// Requests: with the status decided, a request changes nothing and announces that status once, so
// that whoever waits for an answer gets one. Not determined, it opens a location session and starts
// it, which makes the portal ask the user; the portal's answer (0 granted, 1 refused, anything else
// by the stored permission, else restricted) is announced once and the session closed. A request
// that arrives while another is waiting for the user joins it: the one answer reaches every
// manager. A portal that leaves the bus while the user is asked counts as restricted.
//
// Threads: status reads talk to the bus on the calling thread and wait for the answer. A request
// runs on a thread of its own; it counts as work in flight until it waits for the user. Destruction
// ends a waiting request without an answer.
class PortalLocationBackend final : public LocationBackend {
  public:
    struct Options {
        // The bus to talk to; none for the session bus: DBUS_SESSION_BUS_ADDRESS, else the socket
        // $XDG_RUNTIME_DIR/bus where it exists. No other way of finding one is tried.
        std::optional<std::string> busAddress;
        // The id under which the portal keeps the app's permission: empty for an app that runs
        // outside a sandbox, as the portal itself names such apps.
        std::string appId;
    };

    PortalLocationBackend();
    explicit PortalLocationBackend(Options options);
    ~PortalLocationBackend() override;

    AuthorizationStatus authorizationStatus() override;
    void requestWhenInUseAuthorization() override;

  private:
    // One request's talk with the portal, on a thread of its own.
    class Request;

    // On the request's thread.
    void ask(Request& request);
    // The portal's answer; none when the request was cancelled.
    std::optional<AuthorizationStatus> askPortal(BusConnection& bus, Request& request);
    std::optional<AuthorizationStatus> lastAnswer();

    const Options options_;
    std::mutex mutex_;
    std::unique_ptr<Request> request_;  // the latest; the next one waits for its thread
    bool asking_ = false;
    std::optional<AuthorizationStatus> answered_;
    unsigned requestsMade_ = 0;
};

}  // namespace platform::system
