#!/usr/bin/env bash
# The one list of Debian packages Sumcross needs to build, run and test.
# Sourced by scripts/play and scripts/test; installs only what is missing.
SUMCROSS_PACKAGES=(
    g++ clang cmake ninja-build pkg-config clang-format
    libsdl2-dev libsdl2-ttf-dev libstb-dev
    libbox2d-dev nlohmann-json3-dev libglm-dev libsqlite3-dev
    libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
    libfontconfig-dev
    # the Debian package and its checks (scripts/package, scripts/check-package)
    dpkg-dev file desktop-file-utils appstream lintian man-db xvfb xauth x11-utils
)

# The browser build (scripts/web) also needs these: the compiler, Debian's source tools for the
# C libraries, Tcl for SQLite's amalgamation, Chromium for the browser tests.
SUMCROSS_WEB_PACKAGES=(
    emscripten dpkg-dev tcl chromium cmake ninja-build
    nlohmann-json3-dev libglm-dev libstb-dev fonts-dejavu-core
    # subsets the page's font to the game's glyphs
    python3-fonttools
)

# Installs the given packages (default: SUMCROSS_PACKAGES) that are missing.
sumcross_install_deps() {
    local wanted=("$@")
    [ ${#wanted[@]} -eq 0 ] && wanted=("${SUMCROSS_PACKAGES[@]}")
    local missing=()
    for pkg in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
