#!/usr/bin/env bash
# Compiles every Qt-free unit for Windows with MinGW-w64 (the #ifdef _WIN32
# branches included), so that the core stays buildable there. Installs the
# cross compiler when missing (about 2 GB).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/tools/packages.sh"
tavolet_install_packages g++-mingw-w64-x86-64-posix
cd "$root"
status=0
for source in catalogue/*.cpp imaging/*.cpp output/*.cpp platform/*.cpp; do
    if ! x86_64-w64-mingw32-g++-posix -std=c++20 -Wall -Wextra -Werror -I. -fsyntax-only "$source"; then
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "All Qt-free units compile for Windows."
exit "$status"
