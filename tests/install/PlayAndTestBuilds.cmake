# Configures a build folder of its own as the play command does, then again as the test
# command does, and checks what each would build: the game alone, then the test suites and
# the benchmark beside it.
# Run with -DSOURCE_DIR=<the sources> -DWORK_DIR=<folder> -DGENERATOR=<CMake generator>.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/RequireSettings.cmake)
require_settings(SOURCE_DIR WORK_DIR GENERATOR)

file(REMOVE_RECURSE "${WORK_DIR}")
# CMake's file API writes the configured targets into the build folder.
file(WRITE "${WORK_DIR}/.cmake/api/v1/query/codemodel-v2" "")

set(problems "")

# Configures with BUILD_TESTING set to `testing` and gives the names of the configured targets
# and of the tests that CTest would run.
function(configure testing targets_result tests_result)
    execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}"
                            -G "${GENERATOR}" -DBUILD_TESTING=${testing}
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Configuring with BUILD_TESTING=${testing} failed:\n${output}")
    endif()
    file(GLOB indexes "${WORK_DIR}/.cmake/api/v1/reply/index-*.json")
    list(SORT indexes)
    list(GET indexes -1 index)
    file(READ "${index}" text)
    string(JSON model_file GET "${text}" reply codemodel-v2 jsonFile)
    file(READ "${WORK_DIR}/.cmake/api/v1/reply/${model_file}" model)
    string(JSON count LENGTH "${model}" configurations 0 targets)
    set(names "")
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON name GET "${model}" configurations 0 targets ${i} name)
        list(APPEND names ${name})
    endforeach()
    set(${targets_result} "${names}" PARENT_SCOPE)

    execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${WORK_DIR}" -N
                    OUTPUT_VARIABLE listing ERROR_VARIABLE listing)
    string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" lines "${listing}")
    set(tests "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "Test +#[0-9]+: " "" test "${line}")
        list(APPEND tests "${test}")
    endforeach()
    set(${tests_result} "${tests}" PARENT_SCOPE)
endfunction()

# What only the tests need: the suites, their support library, the fuzz runner and the bench.
set(test_targets gleanery_test_support tst_startup tst_boardlayout tst_e2e_startup gleanery-bench)

configure(OFF targets tests)
if(NOT "gleanery-hunt" IN_LIST targets OR NOT "program_data" IN_LIST targets)
    list(APPEND problems "the play build lacks the game: ${targets}")
endif()
foreach(target IN LISTS targets)
    if(target MATCHES "^(tst_|fuzz|gleanery_fuzz|gleanery_test|gleanery_e2e|gleanery-bench)")
        list(APPEND problems "the play build makes ${target}")
    endif()
endforeach()
if(tests)
    list(APPEND problems "the play build has tests: ${tests}")
endif()

# The test command in the same folder, after the play command.
configure(ON targets tests)
foreach(target IN LISTS test_targets)
    if(NOT target IN_LIST targets)
        list(APPEND problems "the test build lacks ${target}")
    endif()
endforeach()
foreach(test IN ITEMS tst_startup tst_e2e_startup install_folder)
    if(NOT test IN_LIST tests)
        list(APPEND problems "the test build does not run ${test}")
    endif()
endforeach()

if(problems)
    list(JOIN problems "\n  " report)
    message(FATAL_ERROR "The play and test builds are not as the README gives them:\n  ${report}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
