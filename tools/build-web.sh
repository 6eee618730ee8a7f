#!/usr/bin/env bash
# Builds the browser page: the Qt-free core compiled to WebAssembly with
# Emscripten, the page's HTML, CSS and JavaScript and the English texts of
# translations/tavolet_en.ts, all in one file, DIR/tavolet.html; beside it
# what installing the page from a web host needs (tavolet.webmanifest,
# sw.js, icons/). tavolet.html alone works as it is. Apart from the CMake
# build: nothing here touches it.
#   bash tools/build-web.sh DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:?usage: bash tools/build-web.sh DIR}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

source "$root/tools/packages.sh"
# Debian's acorn is the JavaScript parser Emscripten's optimiser loads.
tavolet_install_packages emscripten node-acorn
# Any Node of 18 or later runs the page's assembly and tests; Debian's
# nodejs is installed only where none is there.
command -v node >/dev/null || tavolet_install_packages nodejs

# Debian ships a frozen Emscripten cache, so EM_CACHE stays unset.
export NODE_PATH=/usr/share/nodejs
objects="$out/obj"
mkdir -p "$objects"
# The main build's warnings with clang's exceptions; on this 32-bit target
# the core's 64-bit sizes narrow to size_t where its limits keep them small.
# The core names UTF-8 paths with std::filesystem::u8path, which C++20
# deprecates and only libc++ warns about.
cxxflags=(-std=c++20 -O2 -I"$root" -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wno-shorten-64-to-32 -Wno-deprecated-declarations -Werror)
# The core without picture loading (the browser decodes), plus the
# Qt-free pieces of loading that give the desktop's limits and texts.
sources=()
for folder in text catalogue imaging output session platform; do
    for file in "$root/$folder"/*.cpp; do sources+=("$file"); done
done
sources+=("$root/imaging/loading/Transparency.cpp" "$root/imaging/loading/LoadText.cpp"
    "$root/web/bindings/WebEditor.cpp" "$root/web/bindings/PageTextRasterizer.cpp" "$root/web/bindings/WebBindings.cpp"
    "$root/web/bindings/CardValues.cpp" "$root/web/bindings/BackupBindings.cpp")

# One object per source, rebuilt when the source or a header it read is newer.
compile_one() {
    local source="$1" object dep
    object="$objects/$(echo "${source#"$root"/}" | tr / _).o"
    if [ -f "$object" ] && [ -f "$object.d" ]; then
        local stale=0
        for dep in $(sed -e 's/^[^:]*://' -e 's/\\$//' "$object.d"); do
            [ "$dep" -nt "$object" ] && { stale=1; break; }
        done
        [ $stale -eq 0 ] && { echo "$object"; return 0; }
    fi
    # shellcheck disable=SC2086
    em++ $cxxflags_text -MMD -MF "$object.d" -c "$source" -o "$object" >&2 || return 1
    echo "$object"
}
# Objects made with other flags are made again.
if [ "$(cat "$objects/flags" 2>/dev/null)" != "${cxxflags[*]}" ]; then
    rm -f "$objects"/*.o "$objects"/*.o.d
    printf '%s' "${cxxflags[*]}" >"$objects/flags"
fi
export -f compile_one
export root objects cxxflags_text="${cxxflags[*]}"
jobs="$(nproc)"; [ "$jobs" -gt 4 ] && jobs=4
mapfile -t objectFiles < <(printf '%s\n' "${sources[@]}" | xargs -P "$jobs" -I{} bash -c 'compile_one "$1"' _ {})
[ ${#objectFiles[@]} -eq ${#sources[@]} ] || { echo "build-web: compiling failed" >&2; exit 1; }
# In one order whatever order they were finished in: the same sources give
# the same file.
mapfile -t objectFiles < <(printf '%s\n' "${objectFiles[@]}" | LC_ALL=C sort)

core="$objects/tavolet-core.js"
em++ -O2 "${objectFiles[@]}" -lembind -o "$core" \
    -sMODULARIZE=1 -sEXPORT_NAME=TavoletCore -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 \
    -sMAXIMUM_MEMORY=2147483648 -sENVIRONMENT=web,node -sFILESYSTEM=1 -sINITIAL_MEMORY=33554432

node "$root/web/tools/assemble.mjs" "$root" "$core" "$out/tavolet.html"
echo "Built $out/tavolet.html ($(stat -c %s "$out/tavolet.html") bytes)"
