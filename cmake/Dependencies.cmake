# Every outside library the project uses, found once for all layers.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Boost 1.81 REQUIRED CONFIG COMPONENTS json url locale system)

# The pkg-config modules that the installed kit's libraries link, each as "PREFIX;module...":
# NuvKitConfig.cmake finds them again, under the same prefixes, in a host app's build.
set(NUVKIT_PKG_MODULES "")
# tallyra_kit_modules(PREFIX module...): finds the modules as the imported target PkgConfig::PREFIX
# and records them in NUVKIT_PKG_MODULES.
macro(tallyra_kit_modules prefix)
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${ARGN})
    string(JOIN ";" kit_modules ${prefix} ${ARGN})
    string(APPEND NUVKIT_PKG_MODULES " \"${kit_modules}\"")
endmacro()

tallyra_kit_modules(ICU icu-uc icu-i18n)
tallyra_kit_modules(CURL libcurl)
tallyra_kit_modules(PLIST libplist-2.0)
tallyra_kit_modules(CAIRO cairo pangocairo pango)
# Remote pictures may be JPEG; Cairo reads only PNG.
tallyra_kit_modules(JPEG libjpeg)
tallyra_kit_modules(GIO gio-2.0 gio-unix-2.0)
tallyra_kit_modules(CANBERRA libcanberra)
tallyra_kit_modules(AVAHI avahi-client)
tallyra_kit_modules(RSVG librsvg-2.0)
find_package(OpenSSL REQUIRED)
find_program(MSGFMT msgfmt REQUIRED)
if(TALLYRA_BUILD_TESTS)
    find_package(GTest REQUIRED)
    # The system services' tests start a private session bus.
    find_program(DBUS_DAEMON dbus-daemon REQUIRED)
endif()
if(TALLYRA_BUILD_BENCH)
    find_package(benchmark REQUIRED)
    pkg_check_modules(SIMDJSON IMPORTED_TARGET simdjson)
endif()
# Only the desktop window, which the installed kit leaves out, uses them: SDL2, and Xlib for the
# errors of SDL's wake-ups on X11.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
if(TALLYRA_BUILD_TESTS)
    # The window's tests look at the X server's pixels and click through it.
    pkg_check_modules(XTEST REQUIRED IMPORTED_TARGET x11 xtst)
endif()
