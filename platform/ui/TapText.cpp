#include "platform/ui/TapText.h"

#include "platform/ui/HitTest.h"

namespace platform::ui {

std::optional<Point> centreOfVisibleText(ViewHost& host, std::string_view text) {
    const Size size = host.configuration().size;
    // Only the front layer takes input; what it covers cannot be seen either.
    return centreOfText(host.frontLayer(), text, {0, 0, size.width, size.height});
}

bool tapText(ViewHost& host, std::string_view text) {
    const std::optional<Point> centre = centreOfVisibleText(host, text);
    if (!centre) {
        return false;
    }
    host.press(*centre);
    host.release(*centre);
    host.update();
    return true;
}

}  // namespace platform::ui
