#include "platform/ui/EnvironmentValues.h"

#include <utility>

namespace platform::ui {

namespace {

OpenURLAction::Handler& systemHandler() {
    static OpenURLAction::Handler handler;
    return handler;
}

}  // namespace

void OpenURLAction::operator()(const std::string& url) const {
    if (handler_) {
        handler_(url);
    } else if (const auto& handler = systemHandler()) {
        handler(url);
    }
}

OpenURLAction::Handler OpenURLAction::setSystemHandler(Handler handler) {
    return std::exchange(systemHandler(), std::move(handler));
}

}  // namespace platform::ui
