#pragma once

#include <functional>
#include <memory>

#include "platform/system/ServiceBrowser.h"

namespace platform::system {

// How a browse is done: the part of a service browser that differs between the desktop (Avahi) and
// the test double. One back-end is installed at start-up; every browser made afterwards uses it.
//
// Threads: `start` may be called on any thread; `report` may be called on any thread, also inside
// `start`, until the session is destroyed. A session is never destroyed on a thread that runs its
// `report`.
class ServiceBrowserBackend {
  public:
    using Report = std::function<void(ServiceBrowser::State)>;

    // One running browse; destroying it stops the browse, and `report` is not called once the
    // destructor has returned.
    class Session {
      public:
        virtual ~Session() = default;
    };

    virtual ~ServiceBrowserBackend() = default;

    // The back-end of browsers made from now on. Call it at start-up, before the first browser.
    static void install(std::shared_ptr<ServiceBrowserBackend> backend);
    // The installed back-end; without an install, Avahi.
    static std::shared_ptr<ServiceBrowserBackend> installed();

    // Starts browsing and reports each state it reaches: ready, waiting or failed (after which it
    // reports nothing more).
    virtual std::unique_ptr<Session> start(const ServiceBrowser::Descriptor& descriptor,
                                           const ServiceBrowser::Parameters& parameters,
                                           Report report) = 0;
};

}  // namespace platform::system
