# The browser build (emscripten, from scripts/web). Included before any target: compile and
# link flags for every target, and sumcross_web_page(), the link of the game for a web page.

# The game throws and catches C++ exceptions; libc++ 13 has its coroutines only as
# std::experimental (see platform/core/Coroutine.h). WebAssembly's own exceptions, not
# emscripten's JavaScript ones: with those every call that may throw past a destructor left
# the wasm for a JavaScript trampoline and back, some 15 % of a frame of "+#+" with the CPU
# slowed 4x; native exceptions cost nothing until one is thrown, and the wasm is 20 KB smaller.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

# The game's own code is built for speed: at -Os its frame function took about three times as
# long (median 2.4 against 0.8 ms, 15.9 against 5.6 ms with the CPU slowed 4x) for 50 KB less
# Brotli, and the download stays well inside its budget with the C libraries built for size
# (web/build-deps.sh). -DSUMCROSS_WEB_OPTIMIZE=-Os builds the other variant, to compare.
set(SUMCROSS_WEB_OPTIMIZE "-O3" CACHE STRING "Optimisation flag of the browser build's own code")
set(CMAKE_C_FLAGS_RELEASE "${SUMCROSS_WEB_OPTIMIZE} -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "${SUMCROSS_WEB_OPTIMIZE} -DNDEBUG")

# The font the game draws with, where the game looks for it (FontAtlas' fallback path).
set(SUMCROSS_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(SUMCROSS_WEB_FUNCS ${CMAKE_CURRENT_LIST_DIR}/web-library-funcs.json)
# Only the glyphs the game draws: printable ASCII and the signs of level names and captions
# (x, divide, arrow, ellipsis, at-least, minus). Without hinting: the atlas is drawn at the
# screen's own density, where hints change nothing one can see.
set(SUMCROSS_WEB_GLYPHS "U+0020-007E,U+00A0,U+00D7,U+00F7,U+2026,U+2192,U+2212,U+2265")
set(SUMCROSS_WEB_FONT_SUBSET ${CMAKE_BINARY_DIR}/web-font/DejaVuSans-Bold.ttf)
find_program(SUMCROSS_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
add_custom_command(OUTPUT ${SUMCROSS_WEB_FONT_SUBSET}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-font
    COMMAND ${SUMCROSS_PYTHON3} -m fontTools.subset ${SUMCROSS_WEB_FONT}
        --unicodes=${SUMCROSS_WEB_GLYPHS} --layout-features=kern --no-hinting
        --drop-tables+=FFTM --output-file=${SUMCROSS_WEB_FONT_SUBSET}
    DEPENDS ${SUMCROSS_WEB_FONT}
    COMMENT "Subsetting the font to the game's glyphs")
add_custom_target(sumcross_web_font DEPENDS ${SUMCROSS_WEB_FONT_SUBSET})

function(sumcross_web_page target)
    target_link_options(${target} PRIVATE
        -sALLOW_MEMORY_GROWTH=1
        # A command (levels, prefs, puzzles) ends the program and the page hears its status;
        # the game's main loop keeps the runtime alive.
        -sEXIT_RUNTIME=1
        -lidbfs.js
        # SDL's timer code calls these from JavaScript; without them the page stays black with
        # a ReferenceError.
        # (read from a file: the names start with '$', which the build tools would expand).
        -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${SUMCROSS_WEB_FUNCS}
        "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','addRunDependency','removeRunDependency','ccall']"
        --preload-file ${SUMCROSS_WEB_FONT_SUBSET}@${SUMCROSS_WEB_FONT})
    add_dependencies(${target} sumcross_web_font)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${SUMCROSS_WEB_FONT_SUBSET}
        ${SUMCROSS_WEB_FUNCS})
endfunction()
