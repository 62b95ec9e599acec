#include "apps/tallyra-rates-server/MoreAppsEndpoint.h"

#include <cairo.h>

#include <boost/json.hpp>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "apps/sample-service/Refusal.h"
#include "apps/tallyra-rates-server/KeyedPost.h"

namespace tallyra {

namespace {

constexpr int kIconPixels = 120;

struct Rgb {
    double red;
    double green;
    double blue;
};

// What an icon shows on its colour.
enum class Glyph { bars, note, clock, frame, sun };

struct IconLook {
    Rgb top;
    Rgb bottom;
    Glyph glyph;
};

void roundedSquare(cairo_t* cairo, double size, double radius) {
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, size - radius, radius, radius, -std::numbers::pi / 2, 0);
    cairo_arc(cairo, size - radius, size - radius, radius, 0, std::numbers::pi / 2);
    cairo_arc(cairo, radius, size - radius, radius, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cairo, radius, radius, radius, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cairo);
}

void drawGlyph(cairo_t* cairo, Glyph glyph) {
    const double s = kIconPixels;
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_set_line_width(cairo, s * 0.07);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    switch (glyph) {
        case Glyph::bars:
            for (int i = 0; i < 3; ++i) {
                const double height = s * (0.22 + 0.14 * i);
                cairo_rectangle(cairo, s * (0.24 + 0.19 * i), s * 0.76 - height, s * 0.12, height);
            }
            cairo_fill(cairo);
            break;
        case Glyph::note:
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cairo, s * 0.28, s * (0.34 + 0.16 * i));
                cairo_line_to(cairo, s * (i == 2 ? 0.56 : 0.72), s * (0.34 + 0.16 * i));
            }
            cairo_stroke(cairo);
            break;
        case Glyph::clock:
            cairo_arc(cairo, s / 2, s / 2, s * 0.27, 0, 2 * std::numbers::pi);
            cairo_move_to(cairo, s / 2, s / 2);
            cairo_line_to(cairo, s / 2, s * 0.34);
            cairo_move_to(cairo, s / 2, s / 2);
            cairo_line_to(cairo, s * 0.62, s * 0.56);
            cairo_stroke(cairo);
            break;
        case Glyph::frame:
            for (const double x : {0.28, 0.72}) {
                for (const double y : {0.28, 0.72}) {
                    const double dx = x < 0.5 ? 0.14 : -0.14;
                    const double dy = y < 0.5 ? 0.14 : -0.14;
                    cairo_move_to(cairo, s * (x + dx), s * y);
                    cairo_line_to(cairo, s * x, s * y);
                    cairo_line_to(cairo, s * x, s * (y + dy));
                }
            }
            cairo_stroke(cairo);
            cairo_move_to(cairo, s * 0.36, s / 2);
            cairo_line_to(cairo, s * 0.64, s / 2);
            cairo_stroke(cairo);
            break;
        case Glyph::sun:
            cairo_arc(cairo, s / 2, s / 2, s * 0.14, 0, 2 * std::numbers::pi);
            cairo_fill(cairo);
            for (int i = 0; i < 8; ++i) {
                const double angle = i * std::numbers::pi / 4;
                cairo_move_to(cairo, s / 2 + std::cos(angle) * s * 0.22,
                              s / 2 + std::sin(angle) * s * 0.22);
                cairo_line_to(cairo, s / 2 + std::cos(angle) * s * 0.3,
                              s / 2 + std::sin(angle) * s * 0.3);
            }
            cairo_stroke(cairo);
            break;
    }
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A rounded square in a gradient of the look's colours, with its glyph in white, as PNG bytes.
std::string drawIcon(const IconLook& look) {
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kIconPixels, kIconPixels),
        cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo(cairo_create(surface.get()),
                                                                   cairo_destroy);
    const std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)> gradient(
        cairo_pattern_create_linear(0, 0, 0, kIconPixels), cairo_pattern_destroy);
    cairo_pattern_add_color_stop_rgb(gradient.get(), 0, look.top.red, look.top.green,
                                     look.top.blue);
    cairo_pattern_add_color_stop_rgb(gradient.get(), 1, look.bottom.red, look.bottom.green,
                                     look.bottom.blue);
    roundedSquare(cairo.get(), kIconPixels, kIconPixels * 0.22);
    cairo_set_source(cairo.get(), gradient.get());
    cairo_fill(cairo.get());
    drawGlyph(cairo.get(), look.glyph);
    cairo_surface_flush(surface.get());
    std::string png;
    cairo_surface_write_to_png_stream(surface.get(), appendBytes, &png);
    return png;
}

}  // namespace

const std::vector<MoreAppsEndpoint::SampleApp>& MoreAppsEndpoint::sampleApps() {
    static const std::vector<SampleApp> apps{
        {"6450000001", "Tallyra"},     {"6450000002", "Nuv Notes"},   {"6450000003", "Nuv Timer"},
        {"6450000004", "Nuv Scanner"}, {"6450000005", "Nuv Weather"},
    };
    return apps;
}

MoreAppsEndpoint::MoreAppsEndpoint(std::string apiKey) : apiKey_(std::move(apiKey)) {
    const IconLook looks[] = {
        {{0.15, 0.39, 0.92}, {0.09, 0.23, 0.62}, Glyph::bars},
        {{0.98, 0.75, 0.14}, {0.92, 0.52, 0.05}, Glyph::note},
        {{0.94, 0.33, 0.31}, {0.73, 0.11, 0.18}, Glyph::clock},
        {{0.13, 0.77, 0.55}, {0.02, 0.52, 0.41}, Glyph::frame},
        {{0.38, 0.74, 0.98}, {0.15, 0.45, 0.85}, Glyph::sun},
    };
    for (std::size_t i = 0; i < sampleApps().size(); ++i) {
        icons_.emplace(sampleApps()[i].id + ".png", drawIcon(looks[i % std::size(looks)]));
    }
}

bool MoreAppsEndpoint::serves(std::string_view path) {
    return path == moreAppsPath || path.starts_with(iconsPath);
}

void MoreAppsEndpoint::handle(const httplib::Request& request, httplib::Response& response) const {
    if (request.path.starts_with(iconsPath)) {
        if (request.method != "GET") {
            response.set_header("Allow", "GET");
            sampleservice::refuse(response, 405, "an icon is fetched with GET");
            return;
        }
        const auto icon = icons_.find(std::string_view(request.path).substr(iconsPath.size()));
        if (icon == icons_.end()) {
            sampleservice::refuse(response, 404, "no such icon");
            return;
        }
        response.status = 200;
        response.set_content(icon->second, "image/png");
        return;
    }
    const std::string host = request.get_header_value("Host");
    if (host.empty()) {
        sampleservice::refuse(response, 400,
                              "the request names no host, which the icons' addresses start with");
        return;
    }
    boost::json::array apps;
    for (const SampleApp& app : sampleApps()) {
        apps.push_back(boost::json::object{{"id", app.id}, {"name", app.name}});
    }
    const std::string answer = boost::json::serialize(boost::json::object{
        {"status", "success"},
        {"imgBase", "https://" + host + std::string(iconsPath)},
        {"apps", std::move(apps)},
    });
    answerKeyedPost(request, response, apiKey_, answer, "the more-apps request");
}

}  // namespace tallyra
