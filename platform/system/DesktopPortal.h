#pragma once

// Where the desktop portal answers on the session bus, for the back-ends that ask it (e-mail,
// location) and the tests' stand-ins for it.

namespace platform::system::desktopPortal {

inline constexpr const char* busName = "org.freedesktop.portal.Desktop";
inline constexpr const char* objectPath = "/org/freedesktop/portal/desktop";
inline constexpr const char* requestInterface = "org.freedesktop.portal.Request";

}  // namespace platform::system::desktopPortal
