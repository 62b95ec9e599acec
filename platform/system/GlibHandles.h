#pragma once

// Owners of GLib's reference-counted and allocated objects, so that each is released once on every
// path. Used by the desktop back-ends only.

#include <gio/gio.h>

#include <memory>
#include <string>

#include "platform/foundation/HandleRelease.h"

namespace platform::system {

// An attached source: released, it is also taken off its context.
struct GSourceRelease {
    void operator()(GSource* source) const {
        g_source_destroy(source);
        g_source_unref(source);
    }
};

template <class T>
using GObjectHolder = std::unique_ptr<T, HandleRelease<&g_object_unref>>;
using GErrorHolder = std::unique_ptr<GError, HandleRelease<&g_error_free>>;
using GTextHolder = std::unique_ptr<gchar, HandleRelease<&g_free>>;
using GVariantHolder = std::unique_ptr<GVariant, HandleRelease<&g_variant_unref>>;
using GMainContextHolder = std::unique_ptr<GMainContext, HandleRelease<&g_main_context_unref>>;
using GSourceHolder = std::unique_ptr<GSource, GSourceRelease>;
using GBytesHolder = std::unique_ptr<GBytes, HandleRelease<&g_bytes_unref>>;

// GLib's message of `error`, or `fallback` when there is none.
inline std::string messageOf(const GErrorHolder& error, const char* fallback = "unknown error") {
    return error && error->message != nullptr ? error->message : fallback;
}

}  // namespace platform::system
