# The browser build (emscripten, from scripts/web). Included before any target: compile and
# link flags for every target, and sumcross_web_page(), the link of the game for a web page.

# The game throws and catches C++ exceptions; libc++ 13 has its coroutines only as
# std::experimental (see platform/core/Coroutine.h).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

set(SUMCROSS_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(SUMCROSS_WEB_FUNCS ${CMAKE_CURRENT_LIST_DIR}/web-library-funcs.json)

function(sumcross_web_page target)
    target_link_options(${target} PRIVATE
        -sALLOW_MEMORY_GROWTH=1
        # A command (levels, prefs, puzzles) ends the program and the page hears its status;
        # the game's main loop keeps the runtime alive.
        -sEXIT_RUNTIME=1
        -lidbfs.js
        # SDL's audio and timer code call these from JavaScript; without them the page stays
        # black with a ReferenceError.
        # (read from a file: the names start with '$', which the build tools would expand).
        -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${SUMCROSS_WEB_FUNCS}
        "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','addRunDependency','removeRunDependency','ccall']"
        --preload-file ${SUMCROSS_WEB_FONT}@${SUMCROSS_WEB_FONT})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${SUMCROSS_WEB_FONT}
        ${SUMCROSS_WEB_FUNCS})
endfunction()
