#pragma once

// Owning holders for the raw Cairo and Pango handles the library uses. Each holder is the one owner
// of its handle and releases it with the library's own function. Used on one thread at a time.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>

#include "platform/foundation/HandleRelease.h"

namespace platform::ui {

using CairoSurface = std::unique_ptr<cairo_surface_t, HandleRelease<&cairo_surface_destroy>>;
using CairoContext = std::unique_ptr<cairo_t, HandleRelease<&cairo_destroy>>;
using CairoPattern = std::unique_ptr<cairo_pattern_t, HandleRelease<&cairo_pattern_destroy>>;
using CairoFontOptions =
    std::unique_ptr<cairo_font_options_t, HandleRelease<&cairo_font_options_destroy>>;
using PangoContextHandle = std::unique_ptr<PangoContext, HandleRelease<&g_object_unref>>;
using PangoLayoutHandle = std::unique_ptr<PangoLayout, HandleRelease<&g_object_unref>>;
using PangoFontDescriptionHandle =
    std::unique_ptr<PangoFontDescription, HandleRelease<&pango_font_description_free>>;

}  // namespace platform::ui
