#pragma once

#include "platform/system/ServiceBrowserBackend.h"

namespace platform::system {

// Browses with the Avahi daemon over the system bus (libavahi-client), each browse with a client
// and an event thread of its own (Avahi's threaded poll). IPv4 browses Avahi's IPv4 protocol only,
// IPv6 its IPv6 protocol, any both; peer-to-peer needs nothing more, for Avahi browses every local
// interface.
//
// States, with Avahi's error number and text:
// - ready: the daemon accepted the browse (the client is registering or running and the browser
//   was made);
// - waiting, "Daemon not running" (AVAHI_ERR_NO_DAEMON): the system bus runs but the daemon is not
//   on it, or it left; the browse goes on as soon as the daemon is back, and is ready again;
// - failed: no system bus at all (Avahi says "Daemon not running" here too, but nothing will
//   bring the browse back), the daemon refused the browse, or the client failed otherwise.
class AvahiServiceBrowserBackend final : public ServiceBrowserBackend {
  public:
    std::unique_ptr<Session> start(const ServiceBrowser::Descriptor& descriptor,
                                   const ServiceBrowser::Parameters& parameters,
                                   Report report) override;
};

}  // namespace platform::system
