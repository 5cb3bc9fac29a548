# Gives the app layer its version text: CMake's project version, and where the sources are a git
# checkout, their `git describe`. Regenerated on every build, written only when it changes, so a
# new commit recompiles one file.
#
# Included from the top level (after the app layer) it adds the generator; run with -P it writes
# the file.

if(CMAKE_SCRIPT_MODE_FILE)
    set(description "")
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} describe --always --dirty --tags
            WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE description
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
        if(failed)
            set(description "")
        endif()
    endif()
    set(SUMCROSS_VERSION_TEXT "${VERSION}")
    if(description)
        string(APPEND SUMCROSS_VERSION_TEXT " (git ${description})")
    endif()
    configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
    return()
endif()

set(SUMCROSS_APP_ID io.github.sumcross.Sumcross CACHE STRING
    "Reverse-DNS name of the game: desktop entry, icon, AppStream id and window class")
set(_build_info ${CMAKE_BINARY_DIR}/generated/BuildInfo.cpp)
add_custom_target(sumcross_build_info
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
        -DSUMCROSS_APP_ID=${SUMCROSS_APP_ID} -DTEMPLATE=${CMAKE_CURRENT_LIST_DIR}/BuildInfo.cpp.in
        -DOUTPUT=${_build_info} -P ${CMAKE_CURRENT_LIST_FILE}
    BYPRODUCTS ${_build_info}
    COMMENT "Version text" VERBATIM)
target_sources(sumcross_app PRIVATE ${_build_info})
add_dependencies(sumcross_app sumcross_build_info)
