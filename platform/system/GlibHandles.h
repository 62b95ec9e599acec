#pragma once

#include <gio/gio.h>

#include <memory>

namespace platform::system {

// Owning holders of the GLib values that the desktop back-ends keep, each freed as GLib asks.
struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GVariantRelease {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
struct GErrorRelease {
    void operator()(GError* error) const { g_error_free(error); }
};
struct GSourceRelease {
    void operator()(GSource* source) const {
        g_source_destroy(source);
        g_source_unref(source);
    }
};

template <class T>
using GObjectHandle = std::unique_ptr<T, GObjectRelease>;
using VariantHandle = std::unique_ptr<GVariant, GVariantRelease>;
using ErrorHandle = std::unique_ptr<GError, GErrorRelease>;
// An attached source: released, it is also taken off its context.
using SourceHandle = std::unique_ptr<GSource, GSourceRelease>;

}  // namespace platform::system
