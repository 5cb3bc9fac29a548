#!/usr/bin/env bash
# Builds the C libraries the browser build links (SDL2, SDL2_ttf, FreeType,
# Box2D, SQLite) from Debian's own source packages with emscripten, plus the
# header-only nlohmann-json and glm, into one prefix. The prefix is kept under
# $SUMCROSS_WEB_CACHE (default ~/.cache/sumcross-web) and named by the hash of this script, its
# SDL check cache and the compiler, so a second run costs nothing. Prints the prefix's path on
# stdout; progress goes to stderr, each library's build log to the work folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${SUMCROSS_WEB_CACHE:-$HOME/.cache/sumcross-web}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=$(nproc)
# The C libraries are built for size: none of them runs in the game's frame loop but Box2D,
# which keeps its own speed (it is C++: these flags are C only).
SIZE_FLAGS="-Oz -DNDEBUG"

key=$( (cat "$here/build-deps.sh" "$here/sdl2-checks.cmake"; emcc --version | head -1) |
    sha256sum | cut -c1-16)
prefix=$cache/deps-$key
mkdir -p "$cache"
say() { echo "web deps: $*" >&2; }

# One builder at a time; a second caller waits and then finds the prefix ready.
exec 9>"$cache/lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# Libraries are installed straight into their final place (their CMake files keep paths);
# the prefix counts only once it is marked complete.
rm -rf "$prefix" "$cache"/work.*
work=$(mktemp -d "$cache/work.XXXXXX")
stage=$prefix
mkdir -p "$stage" "$work/src"
cleanup() {
    if [ "${keep_work:-0}" = 1 ]; then say "build logs kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# apt-get source needs a deb-src line for every deb line the machine already uses.
add_deb_src() {
    local list=/etc/apt/sources.list.d/sumcross-deb-src
    [ -e $list.sources ] || [ -e $list.list ] && return 0
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > $list.sources
    elif grep -q '^deb ' /etc/apt/sources.list 2>/dev/null; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > $list.list
    else
        say "no Debian source list found to mirror"
        return 1
    fi
    apt-get update -qq
}

fetch_sources() {
    say "fetching Debian source packages"
    local packages=(libsdl2 libsdl2-ttf freetype box2d sqlite3)
    pushd "$work/src" >/dev/null
    if ! apt-get source --download-only "${packages[@]}" >"$work/fetch.log" 2>&1; then
        add_deb_src
        apt-get source --download-only "${packages[@]}" >"$work/fetch.log" 2>&1 || {
            cat "$work/fetch.log" >&2
            return 1
        }
    fi
    local name dsc
    for name in libsdl2 libsdl2-ttf freetype box2d sqlite3; do
        dsc=$(ls "${name}"_*.dsc)
        dpkg-source --no-check -x "$dsc" "$name" >>"$work/fetch.log" 2>&1
    done
    popd >/dev/null
}

# emcmake configure + build + install of one CMake project into the stage.
cmake_lib() {
    local name=$1 dir=$2
    shift 2
    local log=$work/$name.log
    say "building $name"
    if ! {
        emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_C_FLAGS_RELEASE="$SIZE_FLAGS" -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$stage" \
            -DCMAKE_PREFIX_PATH="$stage" -DCMAKE_FIND_ROOT_PATH="$stage" "$@" &&
            cmake --build "$work/build-$name" -j "$jobs" &&
            cmake --install "$work/build-$name"
    } >"$log" 2>&1; then
        tail -40 "$log" >&2
        say "$name failed (log above)"
        return 1
    fi
}

build_sdl2() {
    # The check cache answers SDL's ~300 configure probes, each a full emcc run otherwise.
    # The page plays sound through Web Audio itself (WebAudioBackEnd) and has no joysticks,
    # haptics, sensors, power or locale queries for the game: those subsystems stay out of
    # its download.
    cmake_lib sdl2 "$work/src/libsdl2" -C "$here/sdl2-checks.cmake" \
        -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_AUDIO=OFF \
        -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
        -DSDL_LOCALE=OFF -DSDL_MISC=OFF
}

build_freetype() {
    cmake_lib freetype "$work/src/freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_box2d() {
    cmake_lib box2d "$work/src/box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
        -DBOX2D_BUILD_DOCS=OFF
}

# The preference store runs a handful of plain statements on one connection: what it never
# uses stays out of the download.
SQLITE_OPTIONS=(-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
    -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK
    -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_TRACE
    -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_JSON
    -DSQLITE_DQS=0 -DSQLITE_MAX_EXPR_DEPTH=0 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS)

build_sqlite() {
    # Debian's tarball is the full tree: the amalgamation is generated on the host first.
    local src=$work/src/sqlite3 log=$work/sqlite.log
    say "building sqlite"
    if ! {
        mkdir -p "$work/build-sqlite" && cd "$work/build-sqlite" &&
            "$src/configure" --disable-tcl &&
            make sqlite3.c &&
            emcc $SIZE_FLAGS "${SQLITE_OPTIONS[@]}" -c sqlite3.c -o sqlite3.o &&
            emar rcs "$stage/lib/libsqlite3.a" sqlite3.o &&
            cp sqlite3.h "$stage/include/"
    } >"$log" 2>&1; then
        tail -40 "$log" >&2
        say "sqlite failed (log above)"
        return 1
    fi
}

build_ttf() {
    cmake_lib sdl2-ttf "$work/src/libsdl2-ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2TTF_SAMPLES=OFF
}

# Runs the named builders side by side; fails if any of them failed.
parallel() {
    local pids=() fn failed=0
    for fn in "$@"; do
        "$fn" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    return $failed
}

# Static builds export only "-static" targets; the game links the plain names.
add_plain_targets() {
    local pkg=$1 target=$2
    local config
    config=$(ls "$stage"/lib/cmake/"$pkg"/"$pkg"Config.cmake 2>/dev/null ||
        ls "$stage"/lib/cmake/"$pkg"/"${pkg,,}"-config.cmake)
    cat >>"$config" <<EOF

# Added by the browser build: the plain target name for the static library.
if(TARGET $target-static AND NOT TARGET $target)
    add_library($target INTERFACE IMPORTED)
    set_target_properties($target PROPERTIES INTERFACE_LINK_LIBRARIES $target-static)
endif()
EOF
}

copy_header_library() {
    local headers=$1 config=$2
    cp -r "/usr/include/$headers" "$stage/include/"
    mkdir -p "$stage/share/cmake"
    cp -r "/usr/share/cmake/$config" "$stage/share/cmake/"
}

started=$(date +%s)
keep_work=1
mkdir -p "$stage/include" "$stage/lib"
fetch_sources
parallel build_sdl2 build_freetype build_box2d build_sqlite
build_ttf
add_plain_targets SDL2 SDL2::SDL2
add_plain_targets SDL2_ttf SDL2_ttf::SDL2_ttf
copy_header_library nlohmann nlohmann_json
copy_header_library glm glm
touch "$prefix/.complete"
# Prefixes of older versions of this script are dead weight.
find "$cache" -maxdepth 1 -name 'deps-*' ! -name "deps-$key" -exec rm -rf {} +
keep_work=0
say "libraries ready in $prefix ($(($(date +%s) - started)) s)"
echo "$prefix"
