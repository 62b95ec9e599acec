#include "platform/ui/SymbolImage.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/ui/CairoHandles.h"

namespace platform::ui {

namespace {

// Symbol names that the kit draws, and the symbolic icon of the desktop theme standing for each.
// The arithmetic signs have no icon in the theme, and its outlined star is drawn faded (a star not
// chosen); they are drawn.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kIcons{{
    {"xmark", "window-close"},
    {"chevron.right", "go-next"},
    {"chevron.left", "go-previous"},
    {"chevron.down", "pan-down"},
    {"delete.left", "edit-clear"},
    {"keyboard.chevron.compact.down", "pan-down"},
    {"plus", "list-add"},
    {"minus", "list-remove"},
    {"arrow.right", "go-next"},
    {"location.fill", "location-services-active"},
    {"network", "network-workgroup"},
    {"wifi", "network-wireless"},
    {"star.fill", "starred"},
    {"square.and.arrow.up", "send-to"},
    {"square.grid.2x2", "view-app-grid"},
    {"ellipsis.message", "chat-message-new"},
    {"envelope", "mail-unread"},
    {"link", "insert-link"},
    {"doc.on.doc", "edit-copy"},
    {"safari", "web-browser"},
    {"bell", "preferences-system-notifications"},
    {"globe", "web-browser"},
}};

enum class Glyph { none, equal, divide, multiply, chart, star, missing };

Glyph glyphFor(std::string_view name) {
    if (name == "equal") {
        return Glyph::equal;
    }
    if (name == "divide") {
        return Glyph::divide;
    }
    if (name == "multiply") {
        return Glyph::multiply;
    }
    if (name == "star") {
        return Glyph::star;
    }
    if (name == "chart.line.uptrend.xyaxis") {
        return Glyph::chart;
    }
    return Glyph::none;
}

using RsvgHandlePtr = std::unique_ptr<RsvgHandle, HandleRelease<&g_object_unref>>;

// The folders the icon theme may live in: $XDG_DATA_DIRS, else the usual two.
std::vector<std::filesystem::path> themeFolders() {
    std::vector<std::filesystem::path> folders;
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(dirs != nullptr && *dirs != '\0' ? dirs
                                                             : "/usr/local/share:/usr/share");
    std::string folder;
    while (std::getline(list, folder, ':')) {
        if (!folder.empty()) {
            folders.push_back(std::filesystem::path(folder) / "icons" / "Adwaita" / "scalable");
        }
    }
    return folders;
}

std::optional<std::filesystem::path> iconFile(std::string_view icon) {
    static constexpr std::array<std::string_view, 11> kContexts{
        "actions", "status",    "places",     "devices", "apps",  "ui",
        "emblems", "mimetypes", "categories", "emotes",  "legacy"};
    const std::string file = std::string(icon) + "-symbolic.svg";
    for (const auto& folder : themeFolders()) {
        for (const std::string_view context : kContexts) {
            std::error_code error;
            const auto candidate = folder / context / file;
            if (std::filesystem::is_regular_file(candidate, error)) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

// The theme draws its icons on a 16-unit square and mostly leaves a unit free at each side, which
// falls outside a symbol's frame so that the symbol fills it as the phone's do. An icon whose shape
// comes nearer an edge (the location pin starts at the top) keeps only the margin it leaves, so
// that none of it is cut off. In units of the square, between 0 and 1.
double freeMargin(RsvgHandle* handle) {
    const RsvgRectangle square{0, 0, 16, 16};
    RsvgRectangle ink{};
    RsvgRectangle logical{};
    GError* error = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(handle, nullptr, &square, &ink, &logical, &error)) {
        if (error != nullptr) {
            g_error_free(error);
        }
        return 1;
    }
    const double free =
        std::min({ink.x, ink.y, 16 - (ink.x + ink.width), 16 - (ink.y + ink.height)});
    return std::clamp(free, 0.0, 1.0);
}

}  // namespace

struct SymbolImage::Loaded {
    RsvgHandlePtr handle;
    // What of the icon's square falls outside the frame at each side, in units of the square.
    double margin = 1;
    Glyph glyph = Glyph::missing;
    // librsvg handles are not to be drawn from two threads at once.
    std::mutex mutex;
};

SymbolImage::SymbolImage(std::string name, std::shared_ptr<Loaded> loaded)
    : name_(std::move(name)), loaded_(std::move(loaded)) {}

SymbolImage::~SymbolImage() = default;

std::optional<std::string> SymbolImage::iconName(std::string_view symbolName) {
    for (const auto& [symbol, icon] : kIcons) {
        if (symbol == symbolName) {
            return std::string(icon);
        }
    }
    return std::nullopt;
}

std::shared_ptr<const SymbolImage> SymbolImage::named(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const SymbolImage>, std::less<>> symbols;
    std::lock_guard lock(mutex);
    if (const auto found = symbols.find(name); found != symbols.end()) {
        return found->second;
    }
    auto loaded = std::make_shared<Loaded>();
    loaded->glyph = glyphFor(name);
    if (loaded->glyph == Glyph::none) {
        loaded->glyph = Glyph::missing;
        if (const auto icon = iconName(name)) {
            if (const auto file = iconFile(*icon)) {
                GError* error = nullptr;
                RsvgHandlePtr handle(rsvg_handle_new_from_file(file->c_str(), &error));
                if (handle) {
                    loaded->margin = freeMargin(handle.get());
                    loaded->handle = std::move(handle);
                    loaded->glyph = Glyph::none;
                } else if (error != nullptr) {
                    g_error_free(error);
                }
            }
        }
    }
    auto symbol = std::make_shared<const SymbolImage>(std::string(name), std::move(loaded));
    symbols.emplace(std::string(name), symbol);
    return symbol;
}

SymbolImage::Source SymbolImage::source() const {
    return loaded_->handle ? Source::iconTheme : Source::drawnGlyph;
}

Size SymbolImage::naturalSize(double fontSize) const {
    // Symbols are as tall as the font is large and square, as the theme's icons are.
    return {fontSize, fontSize};
}

void SymbolImage::draw(cairo_t* context, const Rect& frame, const ColorValue& tint) const {
    if (frame.width <= 0 || frame.height <= 0) {
        return;
    }
    cairo_save(context);
    if (loaded_->handle) {
        // The icon's shape as a mask, laid down in the tint. The group is as large as the clip:
        // cut it to the icon's own square first.
        cairo_rectangle(context, frame.x, frame.y, frame.width, frame.height);
        cairo_clip(context);
        cairo_push_group(context);
        {
            std::lock_guard lock(loaded_->mutex);
            const double unit = std::min(frame.width, frame.height) / (16 - 2 * loaded_->margin);
            const double margin = loaded_->margin * unit;
            const RsvgRectangle viewport{frame.x - margin, frame.y - margin,
                                         frame.width + 2 * margin, frame.height + 2 * margin};
            GError* error = nullptr;
            if (!rsvg_handle_render_document(loaded_->handle.get(), context, &viewport, &error) &&
                error != nullptr) {
                g_error_free(error);
            }
        }
        const CairoPattern shape(cairo_pop_group(context));
        cairo_set_source_rgba(context, tint.red, tint.green, tint.blue, tint.alpha);
        cairo_mask(context, shape.get());
        cairo_restore(context);
        return;
    }
    // Drawn glyphs on a square centred in the frame.
    const double side = std::min(frame.width, frame.height);
    const double x = frame.midX() - side / 2;
    const double y = frame.midY() - side / 2;
    const double line = std::max(side * 0.11, 0.5);
    cairo_set_source_rgba(context, tint.red, tint.green, tint.blue, tint.alpha);
    cairo_set_line_width(context, line);
    cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
    const double inset = side * 0.2;
    switch (loaded_->glyph) {
        case Glyph::equal:
            cairo_move_to(context, x + inset, y + side * 0.38);
            cairo_line_to(context, x + side - inset, y + side * 0.38);
            cairo_move_to(context, x + inset, y + side * 0.62);
            cairo_line_to(context, x + side - inset, y + side * 0.62);
            cairo_stroke(context);
            break;
        case Glyph::divide:
            cairo_move_to(context, x + inset, y + side / 2);
            cairo_line_to(context, x + side - inset, y + side / 2);
            cairo_stroke(context);
            for (const double dotY : {y + side * 0.27, y + side * 0.73}) {
                cairo_arc(context, x + side / 2, dotY, line * 0.8, 0, 2 * std::numbers::pi);
                cairo_fill(context);
            }
            break;
        case Glyph::multiply:
            cairo_move_to(context, x + side * 0.28, y + side * 0.28);
            cairo_line_to(context, x + side * 0.72, y + side * 0.72);
            cairo_move_to(context, x + side * 0.72, y + side * 0.28);
            cairo_line_to(context, x + side * 0.28, y + side * 0.72);
            cairo_stroke(context);
            break;
        case Glyph::chart:
            // Two axes and a line that climbs.
            cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
            cairo_move_to(context, x + side * 0.12, y + side * 0.1);
            cairo_line_to(context, x + side * 0.12, y + side * 0.88);
            cairo_line_to(context, x + side * 0.9, y + side * 0.88);
            cairo_stroke(context);
            cairo_move_to(context, x + side * 0.26, y + side * 0.7);
            cairo_line_to(context, x + side * 0.45, y + side * 0.48);
            cairo_line_to(context, x + side * 0.6, y + side * 0.6);
            cairo_line_to(context, x + side * 0.86, y + side * 0.26);
            cairo_stroke(context);
            break;
        case Glyph::star: {
            // Five points, an outline of rounded joins.
            cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(context, std::max(side * 0.08, 0.5));
            const double outer = side * 0.46;
            const double inner = outer * 0.45;
            for (int i = 0; i < 10; ++i) {
                const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
                const double radius = i % 2 == 0 ? outer : inner;
                const double px = x + side / 2 + radius * std::cos(angle);
                const double py = y + side * 0.53 + radius * std::sin(angle);
                i == 0 ? cairo_move_to(context, px, py) : cairo_line_to(context, px, py);
            }
            cairo_close_path(context);
            cairo_stroke(context);
            break;
        }
        case Glyph::missing:
        case Glyph::none: {
            const double dash = side * 0.12;
            cairo_set_dash(context, &dash, 1, 0);
            cairo_rectangle(context, x + inset, y + inset, side - 2 * inset, side - 2 * inset);
            cairo_stroke(context);
            break;
        }
    }
    cairo_restore(context);
}

}  // namespace platform::ui
