# Builds the step that assembles the program folder, as every build of the game runs it, in a
# fresh build folder of its own, and checks that an acceptance in the program folder survives
# the next build, that a missing agree.dat comes back as shipped, and that the other shipped
# files are copied each time.
# Run with -DSOURCE_DIR=<the sources> -DWORK_DIR=<folder> -DGENERATOR=<CMake generator>.
include(${CMAKE_CURRENT_LIST_DIR}/RequireSettings.cmake)
require_settings(SOURCE_DIR WORK_DIR GENERATOR)

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}" -G "${GENERATOR}"
                        -DBUILD_TESTING=OFF
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Configuring failed (${status}):\n${output}")
endif()
set(program_dir "${WORK_DIR}/bin")
set(shipped_dir "${SOURCE_DIR}/data")

function(build_program_folder)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}" --target program_data
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Building the program folder failed (${status}):\n${output}")
    endif()
endfunction()

# The bytes of a file as hexadecimal digits, "missing" for none.
function(read_hex path result)
    if(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
        file(READ "${path}" bytes HEX)
    else()
        set(bytes missing)
    endif()
    set(${result} "${bytes}" PARENT_SCOPE)
endfunction()

set(problems "")
macro(expect_agree_dat expected when)
    read_hex("${program_dir}/agree.dat" held)
    if(NOT held STREQUAL "${expected}")
        list(APPEND problems "${when}: agree.dat holds ${held} (hex), not ${expected}")
    endif()
endmacro()
macro(expect_shipped name when)
    read_hex("${shipped_dir}/${name}" shipped)
    read_hex("${program_dir}/${name}" held)
    if(NOT held STREQUAL shipped)
        list(APPEND problems "${when}: ${name} is not the shipped file")
    endif()
endmacro()

# "no" CR LF, as the shipped file holds it, and the "yes" CR LF that accepting writes.
set(not_accepted "6e6f0d0a")
set(accepted "7965730d0a")
read_hex("${shipped_dir}/agree.dat" shipped_agree)
if(NOT shipped_agree STREQUAL not_accepted)
    message(FATAL_ERROR "The shipped agree.dat holds ${shipped_agree} (hex), not \"no\" CR LF")
endif()

# The first build fills an empty program folder with every shipped file.
build_program_folder()
file(GLOB shipped RELATIVE "${shipped_dir}" "${shipped_dir}/*")
foreach(name IN LISTS shipped)
    expect_shipped(${name} "after the first build")
endforeach()
expect_agree_dat(${not_accepted} "after the first build")

# The player accepts; the next build keeps the acceptance, while it still puts back a shipped
# file that went missing, so the step did run.
file(WRITE "${program_dir}/agree.dat" "yes\r\n")
file(REMOVE "${program_dir}/license.txt")
build_program_folder()
expect_agree_dat(${accepted} "after a rebuild over an accepted licence")
expect_shipped(license.txt "after a rebuild")

# An agree.dat that went missing comes back as shipped.
file(REMOVE "${program_dir}/agree.dat")
build_program_folder()
expect_agree_dat(${not_accepted} "after a rebuild with no agree.dat")

if(problems)
    list(JOIN problems "\n  " report)
    message(FATAL_ERROR "The program folder ${program_dir} is not as built:\n  ${report}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
