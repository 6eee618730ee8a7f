#!/usr/bin/env bash
# Builds Tavolet in release mode and starts it next to the example catalogue.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/tools/packages.sh"
tavolet_install_packages "${TAVOLET_BUILD_PACKAGES[@]}"

build="$root/build-release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVOLET_TESTS=OFF >/dev/null
cmake --build "$build" --parallel

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
    echo "No display available: running the tavolet-cli demo instead of the window."
    exec bash "$root/tools/cli-demo.sh" "$build/cli/tavolet-cli"
fi
cd "$root/examples"
exec "$build/app/tavolet"
