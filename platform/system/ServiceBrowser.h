#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/dispatch/SerialQueue.h"

namespace platform::system {

class ServiceBrowserBackend;

// Browses the local network for a Bonjour (DNS-SD) service type and reports the browse's state. It
// reports no services found: its states tell whether browsing the local network works.
//
// Lifetime: a browser is a handle; copies share one browse. Once started, the browse keeps itself
// alive until it is cancelled or fails, whether or not anyone still holds a handle: a host may
// start one and let it go. A browser never started ends with its last handle.
//
// Threads: every member is safe on any thread. The state-update handler runs on the serial queue
// given to `start`, one state at a time, in the order the states were reached; after `cancelled`
// and after `failed` it is not called again. The back-end's own work runs on threads of its own.
class ServiceBrowser {
  public:
    // A Bonjour service type in a domain: {"_airplay._tcp", "local"}.
    struct Descriptor {
        std::string type;
        std::string domain;
    };

    enum class IpVersion { any, v4, v6 };

    struct Parameters {
        // Whether peer-to-peer links may be browsed too; the desktop has none apart from its
        // interfaces and browses all of them either way.
        bool includePeerToPeer = false;
        IpVersion ipVersion = IpVersion::any;
    };

    // Why a browse failed or waits: the back-end's code and its text (Avahi's error number and
    // message on the desktop).
    struct Error {
        int code = 0;
        std::string description;
        bool operator==(const Error&) const = default;
    };

    struct State {
        enum class Kind {
            setup,      // not started yet
            ready,      // browsing
            failed,     // browsing ended for good; `error` says why
            waiting,    // browsing cannot go on now and may later; `error` says why
            cancelled,  // `cancel()` ended it
        };

        Kind kind = Kind::setup;
        Error error;  // for failed and waiting

        static State setup() { return {Kind::setup, {}}; }
        static State ready() { return {Kind::ready, {}}; }
        static State failed(Error error) { return {Kind::failed, std::move(error)}; }
        static State waiting(Error error) { return {Kind::waiting, std::move(error)}; }
        static State cancelled() { return {Kind::cancelled, {}}; }
        bool operator==(const State&) const = default;
    };

    using StateUpdateHandler = std::function<void(const State&)>;

    // A browser over the installed back-end.
    ServiceBrowser(Descriptor descriptor, Parameters parameters);
    ServiceBrowser(Descriptor descriptor, Parameters parameters,
                   std::shared_ptr<ServiceBrowserBackend> backend);

    // Read on the queue for each state, so a handler set after `start` sees the states that follow.
    void setStateUpdateHandler(StateUpdateHandler handler);
    // Starts browsing; the handler hears each new state on `queue`. A browser starts once: later
    // calls, and calls after `cancel`, do nothing.
    void start(SerialQueue queue);
    // Ends the browse: the handler hears `cancelled`, then nothing more. Does nothing after the
    // browse has ended.
    void cancel();
    // The latest state reached (it may not have reached the handler yet).
    State state() const;

  private:
    class Browse;
    std::shared_ptr<Browse> browse_;
};

}  // namespace platform::system
