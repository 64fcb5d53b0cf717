# Installs BUILD_DIR into PREFIX and checks that PREFIX then holds the program: the executable,
# which runs, and every file of DATA_DIR byte for byte, agree.dat exactly "no" and CR LF.
# Run with -DBUILD_DIR=<build folder> -DDATA_DIR=<data/ of the sources> -DPREFIX=<folder>.
include(${CMAKE_CURRENT_LIST_DIR}/RequireSettings.cmake)
require_settings(BUILD_DIR DATA_DIR PREFIX)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

set(problems "")

# The installed executable is the game: with no display it says so and ends with a failure.
set(program "${PREFIX}/gleanery-hunt")
if(NOT EXISTS "${program}" OR IS_DIRECTORY "${program}")
    list(APPEND problems "no executable gleanery-hunt")
else()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                            --unset=QT_QPA_PLATFORM "${program}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors
                    TIMEOUT 60)
    if(status EQUAL 0 OR NOT errors MATCHES "^gleanery-hunt: no display found")
        list(APPEND problems "gleanery-hunt does not run as the game (${status}): ${errors}")
    endif()
endif()

file(GLOB shipped RELATIVE "${DATA_DIR}" "${DATA_DIR}/*")
if(NOT shipped)
    message(FATAL_ERROR "No shipped files in ${DATA_DIR}")
endif()
foreach(name IN LISTS shipped)
    if(NOT EXISTS "${PREFIX}/${name}")
        list(APPEND problems "${name} is missing")
        continue()
    endif()
    file(SHA256 "${DATA_DIR}/${name}" expected)
    file(SHA256 "${PREFIX}/${name}" installed)
    if(NOT installed STREQUAL expected)
        list(APPEND problems "${name} differs from the shipped file")
    endif()
endforeach()

# The licence shows until the user accepts it.
if(EXISTS "${PREFIX}/agree.dat")
    file(READ "${PREFIX}/agree.dat" agreeDat HEX)
    if(NOT agreeDat STREQUAL "6e6f0d0a")
        list(APPEND problems "agree.dat holds ${agreeDat} (hex), not \"no\" CR LF")
    endif()
endif()

if(problems)
    list(JOIN problems "\n  " report)
    message(FATAL_ERROR "The installed folder ${PREFIX} is not the program:\n  ${report}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
