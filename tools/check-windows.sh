#!/usr/bin/env bash
# Builds the Qt-free libraries and their GoogleTest suites for 64-bit Windows
# with MinGW-w64 (the #ifdef _WIN32 branches included) and runs them under
# Wine, headless, in a Wine prefix of its own inside the build folder.
# Installs the cross compiler, Wine and GoogleTest's sources when missing
# (about 2 GB). Usage: tools/check-windows.sh [build folder] [build|test]
# [cmake options...] (the default: both).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/tools/packages.sh"
tavolet_install_packages cmake ninja-build g++-mingw-w64-x86-64-posix wine64 googletest
build="${1:-$root/build-windows}"
steps="${2:-build test}"
shift $(($# > 2 ? 2 : $#))

if [[ "$steps" == *build* ]]; then
    launcher=()
    if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLET_GUI=OFF -DTAVOLET_WERROR=ON "${launcher[@]}" "$@" >/dev/null
    cmake --build "$build" --parallel "$(nproc)"
fi
[[ "$steps" == *test* ]] || exit 0

export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all
cd "$build"
status=0
ctest --output-on-failure --parallel "$(nproc)" 2>&1 | tee ctest-wine.log || status=$?
# Wine's client and server now and then lose each other before a test
# starts ("wine client error: ... Connection reset by peer"); only then are
# the failed tests run once more.
if [ "$status" -ne 0 ] && grep -q "wine client error" ctest-wine.log; then
    echo "Wine lost its server; running the failed tests once more"
    status=0
    ctest --output-on-failure --rerun-failed || status=$?
fi
# The prefix's server would linger for a few seconds after the last program.
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
"$wineserver" -k 2>/dev/null || true
exit "$status"
