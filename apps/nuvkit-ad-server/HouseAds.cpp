#include "apps/nuvkit-ad-server/HouseAds.h"

#include <boost/json.hpp>
#include <utility>

#include "apps/sample-service/Refusal.h"
#include "platform/ui/Views.h"

namespace nuvkit::adserver {

namespace {

namespace ui = platform::ui;

// The scale the pictures are drawn at, pixels per point: the phone's, so that an ad is as sharp as
// the screen around it.
constexpr double kScale = 3;

const ui::Color kDeepBlue(platform::ColorValue{0.09, 0.2, 0.55, 1});
const ui::Color kBlue(platform::ColorValue{0.15, 0.39, 0.92, 1});
const ui::Color kGold(platform::ColorValue{0.98, 0.8, 0.08, 1});

ui::View backdrop() {
    return ui::linearGradient(ui::Gradient({kDeepBlue, kBlue}), ui::UnitPoint::topLeading(),
                              ui::UnitPoint::bottomTrailing());
}

// 320 by 50 points: the brand's mark, its name and a line, and a button.
ui::View bannerPicture() {
    return ui::hstack(ui::Alignment::center, 10,
                      {ui::systemImage("star.fill").font(ui::Font::title2()),
                       ui::vstack(ui::Alignment::leading, 0,
                                  {ui::text("Tallyra Pro").font(ui::Font::headline()),
                                   ui::text("Rates without ads").font(ui::Font::caption())}),
                       ui::spacer(),
                       ui::text("Get")
                           .font(ui::Font::headline())
                           .foregroundColor(kDeepBlue)
                           .padding(ui::Edge::horizontal, 14)
                           .padding(ui::Edge::vertical, 4)
                           .background(kGold)
                           .clipShape(ui::Shape::capsule())})
        .foregroundColor(ui::Color::white())
        .padding(ui::Edge::horizontal, 12)
        .frame(ui::Frame{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
        .background(backdrop());
}

// 300 by 360 points: the brand's mark large, over a card.
ui::View appOpenPicture() {
    return ui::vstack(
               ui::Alignment::center, 18,
               {ui::systemImage("star.fill").font(ui::Font::system(96, ui::FontWeight::medium)),
                ui::text("Tallyra Pro")
                    .font(ui::Font::largeTitle())
                    .fontWeight(ui::FontWeight::bold),
                ui::text("Every pair, every widget")
                    .font(ui::Font::headline())
                    .foregroundColor(kGold)})
        .foregroundColor(ui::Color::white())
        .frame(ui::Frame{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
        .background(backdrop());
}

platform::Result<std::string, sampleservice::ServerError> pngOf(const ui::View& view,
                                                                ui::Size size) {
    auto drawn = ui::Renderer::render(view, size, {}, kScale);
    if (!drawn) {
        return sampleservice::ServerError{"cannot draw the house ads: " + drawn.error().message};
    }
    auto png = drawn.value().pngBytes();
    if (!png) {
        return sampleservice::ServerError{"cannot encode the house ads: " + png.error().message};
    }
    return std::string(png.value().begin(), png.value().end());
}

std::string describe(std::string_view id, std::string_view headline, std::string_view body,
                     std::string_view picture) {
    return boost::json::serialize(
        boost::json::object{{"id", id},
                            {"headline", headline},
                            {"body", body},
                            {"image", std::string(HouseAds::imagesPath) + std::string(picture)}});
}

}  // namespace

platform::Result<HouseAds, sampleservice::ServerError> HouseAds::make() {
    HouseAds ads;
    struct Drawn {
        const char* file;
        ui::View view;
        ui::Size size;
    };
    for (const Drawn& drawn : {Drawn{"banner.png", bannerPicture(), {320, 50}},
                               Drawn{"app-open.png", appOpenPicture(), {300, 360}}}) {
        auto png = pngOf(drawn.view, drawn.size);
        if (!png) {
            return std::move(png).error();
        }
        ads.pictures_.emplace(drawn.file, std::move(png).value());
    }
    ads.answers_.emplace(
        "app-open", describe("house-app-open", "Tallyra Pro",
                             "Every currency pair, on every widget, without ads.", "app-open.png"));
    ads.answers_.emplace(
        "banner", describe("house-banner", "Tallyra Pro", "Rates without ads", "banner.png"));
    return ads;
}

void HouseAds::handle(const httplib::Request& request, httplib::Response& response) const {
    const std::string_view path = request.path;
    const bool isAd = path.starts_with(adsPath) && answers_.contains(path.substr(adsPath.size()));
    const bool isPicture =
        path.starts_with(imagesPath) && pictures_.contains(path.substr(imagesPath.size()));
    if (!isAd && !isPicture) {
        sampleservice::refuse(response, 404, "not found");
        return;
    }
    if (request.method != "GET") {
        response.set_header("Allow", "GET");
        sampleservice::refuse(response, 405, "ads and their pictures are fetched with GET");
        return;
    }
    if (isPicture) {
        response.status = 200;
        response.set_content(pictures_.find(path.substr(imagesPath.size()))->second, "image/png");
        return;
    }
    if (request.get_param_value("adUnitID").empty()) {
        sampleservice::refuse(response, 400, "an ad is asked for an ad unit: add ?adUnitID=ID");
        return;
    }
    response.status = 200;
    response.set_content(answers_.find(path.substr(adsPath.size()))->second,
                         "application/json; charset=utf-8");
}

}  // namespace nuvkit::adserver
