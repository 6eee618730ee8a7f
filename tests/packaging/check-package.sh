#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, checks it with
# lintian where lintian is installed, installs it with dpkg, uses both
# programs from an empty folder and removes it again. Needs root and dpkg
# (CI machines are throwaway); elsewhere it says why it skips.
# Usage: check-package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"

for tool in dpkg dpkg-deb dpkg-shlibdeps cpack; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: the package check needs $tool"
        exit 0
    fi
done
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: the package check installs the package and needs root"
    exit 0
fi
if dpkg-query -W -f='${Status}' tavolet 2>/dev/null | grep -q 'install ok installed'; then
    echo "SKIPPED: a tavolet package is installed on this machine already; it is left alone"
    exit 0
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/tavolet-package.XXXXXX")"
installed=0
cleanup() {
    if [ $installed -eq 1 ]; then dpkg -r tavolet >/dev/null || echo "FAILED: dpkg -r tavolet"; fi
    rm -rf "$work"
}
trap cleanup EXIT

SECONDS=0
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    echo "FAILED: cpack -G DEB"
    exit 1
}
deb="$(ls "$work"/out/tavolet_*.deb)"
echo "Built $(basename "$deb") in ${SECONDS} s: Depends: $(dpkg-deb -f "$deb" Depends)"

status=0
if command -v lintian >/dev/null; then
    SECONDS=0
    lintian_output="$(lintian "$deb" 2>&1 | grep -v '^running with root privileges' || true)"
    echo "lintian (${SECONDS} s): ${lintian_output:-no tags}"
    if echo "$lintian_output" | grep -q '^E: '; then
        echo "FAILED: lintian reports errors"
        status=1
    fi
else
    echo "lintian is not installed: the package is not linted"
fi

dpkg -i "$deb" >/dev/null
installed=1

expected_models="$(grep -c . "$source/examples/devices.ini")"
mkdir "$work/empty" "$work/home"
cd "$work/empty"
# The installed catalogue, found from a folder that holds none.
if ! models="$(HOME="$work/home" XDG_CONFIG_HOME="" tavolet-cli models 2>&1)"; then
    echo "FAILED: the installed tavolet-cli from an empty folder:"
    echo "$models"
    status=1
elif [ "$(echo "$models" | wc -l)" -ne "$expected_models" ]; then
    echo "FAILED: the installed tavolet-cli did not list the installed catalogue:"
    echo "$models"
    status=1
else
    echo "tavolet-cli models from an empty folder: $(echo "$models" | wc -l) models"
fi
# The window: still running after some seconds means it started and waits
# for the user; a missing library or plugin ends it at once.
set +e
HOME="$work/home" XDG_CONFIG_HOME="" QT_QPA_PLATFORM=offscreen timeout 4 tavolet >"$work/window.log" 2>&1
code=$?
set -e
if [ $code -ne 124 ]; then
    echo "FAILED: the installed tavolet ended with code $code on the offscreen platform:"
    cat "$work/window.log"
    status=1
else
    echo "tavolet started on the offscreen platform and ran until stopped"
fi

cd /
dpkg -r tavolet >/dev/null
installed=0
if [ -e /usr/bin/tavolet ] || [ -e /usr/share/tavolet/devices.ini ]; then
    echo "FAILED: files are left after dpkg -r tavolet"
    status=1
fi
[ $status -eq 0 ] && echo "Package: built, installed, used from an empty folder, removed."
exit $status
