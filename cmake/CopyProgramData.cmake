# Copies every file of SOURCE into DESTINATION, except that an existing agree.dat stays.
file(MAKE_DIRECTORY ${DESTINATION})
file(GLOB files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(name IN LISTS files)
    if(name STREQUAL "agree.dat" AND EXISTS ${DESTINATION}/agree.dat)
        continue()
    endif()
    file(COPY_FILE ${SOURCE}/${name} ${DESTINATION}/${name} ONLY_IF_DIFFERENT)
endforeach()
