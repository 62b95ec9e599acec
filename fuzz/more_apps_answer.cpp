// Feeds arbitrary bytes, as the body of an answer, to the more-apps answer reader. It must never
// both complain and keep a list, and every entry it keeps must be one the list may show.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "NuvKit/OtherAppsViewModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string ownId = "6450000001";
    platform::HttpResponse response;
    response.status = 200;
    response.body.assign(reinterpret_cast<const char*>(data), size);
    const auto parsed = NuvKit::OtherAppsViewModel::parse(response, ownId);
    if (parsed.consoleLine && parsed.apps) {
        std::abort();
    }
    if (!parsed.apps) {
        return 0;
    }
    for (const NuvKit::OtherAppsModel& app : *parsed.apps) {
        const std::string icon = app.id + ".png";
        if (app.id.empty() || app.name.empty() || app.id == ownId ||
            app.imgUrl.size() < icon.size() ||
            app.imgUrl.compare(app.imgUrl.size() - icon.size(), icon.size(), icon) != 0) {
            std::abort();
        }
    }
    return 0;
}
