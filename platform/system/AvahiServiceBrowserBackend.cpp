#include "platform/system/AvahiServiceBrowserBackend.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-common/thread-watch.h>

#include <utility>

namespace platform::system {

namespace {

using State = ServiceBrowser::State;

AvahiProtocol protocolFor(ServiceBrowser::IpVersion version) {
    switch (version) {
        case ServiceBrowser::IpVersion::v4:
            return AVAHI_PROTO_INET;
        case ServiceBrowser::IpVersion::v6:
            return AVAHI_PROTO_INET6;
        case ServiceBrowser::IpVersion::any:
            break;
    }
    return AVAHI_PROTO_UNSPEC;
}

ServiceBrowser::Error avahiError(int code) {
    return {code, avahi_strerror(code)};
}

// One browse: a client of its own on a threaded poll of its own. Avahi's objects are touched in the
// constructor before the poll's thread starts, on that thread (in Avahi's callbacks), and in the
// destructor after it has stopped.
class AvahiSession final : public ServiceBrowserBackend::Session {
  public:
    AvahiSession(const ServiceBrowser::Descriptor& descriptor,
                 const ServiceBrowser::Parameters& parameters, ServiceBrowserBackend::Report report)
        : type_(descriptor.type),
          domain_(descriptor.domain),
          protocol_(protocolFor(parameters.ipVersion)),
          report_(std::move(report)),
          poll_(avahi_threaded_poll_new()) {
        if (poll_ == nullptr) {
            report_(State::failed(avahiError(AVAHI_ERR_NO_MEMORY)));
            return;
        }
        const AvahiPoll* api = avahi_threaded_poll_get(poll_);
        // Armed when the daemon leaves: a new client then waits for it to come back.
        reconnect_ = api->timeout_new(api, nullptr, onReconnect, this);
        if (connect()) {
            pollRunning_ = avahi_threaded_poll_start(poll_) == 0;
            if (!pollRunning_) {
                fail(AVAHI_ERR_FAILURE);
            }
        }
    }

    ~AvahiSession() override {
        if (poll_ == nullptr) {
            return;
        }
        if (pollRunning_) {
            avahi_threaded_poll_stop(poll_);
        }
        closing_ = true;
        if (client_ != nullptr) {
            // Frees the browser with it.
            avahi_client_free(client_);
        }
        if (reconnect_ != nullptr) {
            avahi_threaded_poll_get(poll_)->timeout_free(reconnect_);
        }
        avahi_threaded_poll_free(poll_);
    }

    AvahiSession(const AvahiSession&) = delete;
    AvahiSession& operator=(const AvahiSession&) = delete;

  private:
    // Makes a client that waits for the daemon when the bus runs without it. False when there is
    // none: no system bus, which nothing here can mend.
    bool connect() {
        int error = 0;
        client_ = avahi_client_new(avahi_threaded_poll_get(poll_), AVAHI_CLIENT_NO_FAIL, onClient,
                                   this, &error);
        if (client_ == nullptr) {
            fail(error);
            return false;
        }
        return true;
    }

    void fail(int code) {
        failed_ = true;
        report(State::failed(avahiError(code)));
    }

    void report(State state) {
        if (!closing_) {
            report_(std::move(state));
        }
    }

    // Also called inside `avahi_client_new`, before `client_` is set: use `client`.
    void clientChanged(AvahiClient* client, AvahiClientState state) {
        if (failed_) {
            return;
        }
        switch (state) {
            case AVAHI_CLIENT_S_REGISTERING:
            case AVAHI_CLIENT_S_RUNNING:
            case AVAHI_CLIENT_S_COLLISION:
                if (browser_ == nullptr) {
                    browser_ = avahi_service_browser_new(
                        client, AVAHI_IF_UNSPEC, protocol_, type_.c_str(),
                        domain_.empty() ? nullptr : domain_.c_str(),
                        static_cast<AvahiLookupFlags>(0), onBrowser, this);
                    if (browser_ == nullptr) {
                        fail(avahi_client_errno(client));
                    } else {
                        report(State::ready());
                    }
                }
                break;
            case AVAHI_CLIENT_CONNECTING:
                report(State::waiting(avahiError(AVAHI_ERR_NO_DAEMON)));
                break;
            case AVAHI_CLIENT_FAILURE:
                if (avahi_client_errno(client) == AVAHI_ERR_DISCONNECTED) {
                    // The daemon left. A client cannot be freed inside its own callback, so the
                    // new one is made from the poll's next turn.
                    struct timeval now {};
                    avahi_threaded_poll_get(poll_)->timeout_update(reconnect_, &now);
                } else {
                    fail(avahi_client_errno(client));
                }
                break;
        }
    }

    void browserFailed(AvahiServiceBrowser* browser) {
        const int code = avahi_client_errno(avahi_service_browser_get_client(browser));
        // A daemon that leaves is the client's to handle.
        if (code != AVAHI_ERR_DISCONNECTED && !failed_) {
            fail(code);
        }
    }

    void reconnect() {
        avahi_threaded_poll_get(poll_)->timeout_update(reconnect_, nullptr);
        avahi_client_free(client_);
        client_ = nullptr;
        browser_ = nullptr;
        connect();
    }

    static void onClient(AvahiClient* client, AvahiClientState state, void* session) {
        static_cast<AvahiSession*>(session)->clientChanged(client, state);
    }
    static void onBrowser(AvahiServiceBrowser* browser, AvahiIfIndex, AvahiProtocol,
                          AvahiBrowserEvent event, const char*, const char*, const char*,
                          AvahiLookupResultFlags, void* session) {
        if (event == AVAHI_BROWSER_FAILURE) {
            static_cast<AvahiSession*>(session)->browserFailed(browser);
        }
    }
    static void onReconnect(AvahiTimeout*, void* session) {
        static_cast<AvahiSession*>(session)->reconnect();
    }

    const std::string type_;
    const std::string domain_;
    const AvahiProtocol protocol_;
    const ServiceBrowserBackend::Report report_;
    AvahiThreadedPoll* poll_;
    AvahiClient* client_ = nullptr;
    AvahiServiceBrowser* browser_ = nullptr;
    AvahiTimeout* reconnect_ = nullptr;
    bool pollRunning_ = false;
    bool failed_ = false;
    bool closing_ = false;
};

}  // namespace

std::unique_ptr<ServiceBrowserBackend::Session> AvahiServiceBrowserBackend::start(
    const ServiceBrowser::Descriptor& descriptor, const ServiceBrowser::Parameters& parameters,
    Report report) {
    return std::make_unique<AvahiSession>(descriptor, parameters, std::move(report));
}

}  // namespace platform::system
