#pragma once

// Where the desktop portal answers on the session bus, for the back-ends that ask it (e-mail,
// location) and the tests' stand-ins for it.

#include <string>

namespace platform::system::desktopPortal {

inline constexpr const char* busName = "org.freedesktop.portal.Desktop";
inline constexpr const char* objectPath = "/org/freedesktop/portal/desktop";
inline constexpr const char* requestInterface = "org.freedesktop.portal.Request";

// "/org/freedesktop/portal/desktop/request/SENDER/TOKEN", SENDER the caller's unique name without
// its colon and with dots as underscores: where the portal answers a call made with `token`.
inline std::string requestPathFor(const std::string& uniqueName, const std::string& token) {
    std::string sender = uniqueName.starts_with(':') ? uniqueName.substr(1) : uniqueName;
    for (char& c : sender) {
        if (c == '.') {
            c = '_';
        }
    }
    return std::string(objectPath) + "/request/" + sender + "/" + token;
}

}  // namespace platform::system::desktopPortal
