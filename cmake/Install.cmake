# The kit as a package: `cmake --install` puts NuvKit and the platform libraries it stands on, their
# headers, the CMake package files and the kit's resources under the prefix, so that a host app
# elsewhere builds with
#
#     find_package(NuvKit REQUIRED)
#     target_link_libraries(app PRIVATE NuvKit::NuvKit)
#
# NuvKit::NuvKit brings the platform libraries (NuvKit::platform_*) and, through them, the system
# libraries they use. The resources (the "System" bundle with its sounds) go to
# share/tallyra/resources, which the installed libraries fall back on when TALLYRA_RESOURCES names
# no folder; a host puts its own bundle beside it, or points TALLYRA_RESOURCES at a folder that
# holds both.
include(CMakePackageConfigHelpers)

set(NUVKIT_EXPORTED_TARGETS NuvKit platform_foundation platform_dispatch platform_http platform_ui
    platform_system)
set(NUVKIT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/NuvKit)
set(NUVKIT_RESOURCES_DIR ${CMAKE_INSTALL_DATADIR}/tallyra/resources)
set(NUVKIT_ROOT_SOURCE ${CMAKE_INSTALL_DATADIR}/tallyra/DefaultResourcesRoot.cpp)

add_library(NuvKit::NuvKit ALIAS NuvKit)

# Libraries built with sanitizers need their runtime in whatever links them.
if(TALLYRA_SANITIZERS)
    string(REPLACE "," "$<COMMA>" sanitizers "${TALLYRA_SANITIZERS}")
    set_property(TARGET platform_foundation APPEND PROPERTY INTERFACE_LINK_OPTIONS
        "$<INSTALL_INTERFACE:-fsanitize=${sanitizers}>")
endif()

install(TARGETS ${NUVKIT_EXPORTED_TARGETS} EXPORT NuvKitTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
foreach(piece foundation dispatch http ui system)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/platform/${piece}
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/platform FILES_MATCHING PATTERN "*.h")
endforeach()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/NuvKit DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    FILES_MATCHING PATTERN "*.h")
install(EXPORT NuvKitTargets NAMESPACE NuvKit:: DESTINATION ${NUVKIT_CMAKE_DIR})

install(DIRECTORY ${TALLYRA_RESOURCES_DIR}/System DESTINATION ${NUVKIT_RESOURCES_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/platform/foundation/root/DefaultResourcesRoot.cpp
    DESTINATION ${CMAKE_INSTALL_DATADIR}/tallyra)

configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/NuvKitConfig.cmake.in
    ${CMAKE_BINARY_DIR}/NuvKitConfig.cmake
    INSTALL_DESTINATION ${NUVKIT_CMAKE_DIR}
    PATH_VARS NUVKIT_RESOURCES_DIR NUVKIT_ROOT_SOURCE CMAKE_INSTALL_INCLUDEDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/NuvKitConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/NuvKitConfig.cmake ${CMAKE_BINARY_DIR}/NuvKitConfigVersion.cmake
    DESTINATION ${NUVKIT_CMAKE_DIR})
