# Installs the kit from BUILD_DIR into a temporary prefix, copies the host app of CONSUMER out of the
# tree, builds it there against the installed kit alone (find_package(NuvKit)) with the compiler
# CXX, the build type BUILD_TYPE and the generator GENERATOR, runs it and checks what it prints.
# Everything goes in the end, also when a step fails.
cmake_minimum_required(VERSION 3.25)

set(temporary /tmp)
if(DEFINED ENV{TMPDIR} AND NOT "$ENV{TMPDIR}" STREQUAL "")
    set(temporary $ENV{TMPDIR})
endif()
string(RANDOM LENGTH 10 suffix)
set(work ${temporary}/nuvkit-package-${suffix})
file(MAKE_DIRECTORY ${work})

# Runs a step; a failure removes the work folder and fails the test with what the step said.
function(step)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        file(REMOVE_RECURSE ${work})
        message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
    endif()
    set(output "${out}" PARENT_SCOPE)
endfunction()

step(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${work}/prefix)
file(COPY ${CONSUMER}/ DESTINATION ${work}/host-app)
step(${CMAKE_COMMAND} -S ${work}/host-app -B ${work}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
    -DCMAKE_PREFIX_PATH=${work}/prefix)
step(${CMAKE_COMMAND} --build ${work}/build)
# The installed bundles, not the build tree's.
unset(ENV{TALLYRA_RESOURCES})
step(${work}/build/host-app)
file(REMOVE_RECURSE ${work})


string(REPLACE "${work}/prefix/" "PREFIX/" output "${output}")
set(expected "system bundle PREFIX/share/tallyra/resources/System with its sounds
permission screen laid out
drawn 1170x2532
Ad is ready
")
if(NOT output STREQUAL expected)
    message(FATAL_ERROR "the host app printed\n${output}\ninstead of\n${expected}")
endif()
message(STATUS "the host app built against the installed kit and printed what it should")
