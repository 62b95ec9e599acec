#pragma once

// The deleter of an owning holder of a C library's handle: `std::unique_ptr<T,
// HandleRelease<&library_destroy>>` releases the handle with the library's own function. Shared by
// every piece that holds Cairo, Pango, GLib, librsvg or SDL handles.

namespace platform {

template <auto release>
struct HandleRelease {
    template <class T>
    void operator()(T* handle) const {
        release(handle);
    }
};

}  // namespace platform
