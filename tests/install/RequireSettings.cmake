# Stops a test script that was run without one of the named -D settings.
function(require_settings)
    foreach(setting IN LISTS ARGN)
        if(NOT ${setting})
            message(FATAL_ERROR "Run with -D${setting}=...")
        endif()
    endforeach()
endfunction()
