# A layer is made of pieces, one static library per folder, so that each piece builds and is tested on
# its own: tallyra_piece(platform_http DEPENDS platform_dispatch ... LIBS CURL...)
# Headers are included by their path from the tree's root ("platform/ui/View.h"), which is the
# installed include folder too.
function(tallyra_piece name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>
            $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
        target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
        target_compile_features(${name} PUBLIC cxx_std_20)
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>
            $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
        target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
        target_compile_features(${name} INTERFACE cxx_std_20)
    endif()
endfunction()
