#!/usr/bin/env bash
# Fails when a source file includes a header from a layer above its own, or
# when the core includes Qt. The layers: app, cli -> translations, session -> output ->
# imaging -> catalogue -> platform -> text; Qt and the picture libraries
# (libjpeg, libpng, zlib, libheif, libjxl, libwebp, lcms2) only in
# imaging/loading/, imaging/text/ (the text rasteriser) and the front ends;
# web/ (the browser page's bindings) sits over the session as cli/ does.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# folder (as a path prefix) -> the project folders its includes may name
declare -A allowed=(
    [text/]="text"
    [catalogue/]="text platform catalogue"
    [platform/]="text platform"
    [imaging/loading/]="text catalogue imaging"
    [imaging/text/]="text catalogue imaging"
    [imaging/]="text catalogue imaging"
    [session/]="text catalogue imaging output session"
    [output/]="text catalogue imaging platform output"
    [cli/]="text catalogue imaging platform output session translations cli"
    [translations/]="text catalogue platform translations"
    [web/]="text catalogue imaging output session web"
)
# folders whose files may include third-party headers other than the standard library's
third_party_ok="imaging/loading/ imaging/text/ cli/ app/ translations/"
core_foreign='^\s*#\s*include\s*[<"](Q[A-Za-z]|jpeglib|lcms2|png\.h|zlib|libheif/|jxl/|webp/)'

status=0
for file in $(git ls-files '*.cpp' '*.h'); do
    folder=""
    for prefix in "${!allowed[@]}"; do
        if [[ "$file" == "$prefix"* ]] && [ ${#prefix} -gt ${#folder} ]; then folder="$prefix"; fi
    done
    [ -n "$folder" ] || continue
    while IFS=: read -r line include; do
        top="${include%%/*}"
        ok=0
        for layer in ${allowed[$folder]}; do [ "$top" = "$layer" ] && ok=1; done
        if [ "$folder" = "imaging/" ] && [[ "$include" == imaging/loading/* || "$include" == imaging/text/* ]]; then ok=0; fi
        if [ $ok -eq 0 ]; then
            echo "$file:$line: includes \"$include\", which is outside its layer"
            status=1
        fi
    done < <(grep -nE '^\s*#\s*include\s*"[a-z]+/' "$file" | sed -E 's/^([0-9]+):\s*#\s*include\s*"([^"]+)".*/\1:\2/')
    if [[ " $third_party_ok " != *" $folder "* ]]; then
        if grep -nE "$core_foreign" "$file" >/dev/null; then
            grep -nE "$core_foreign" "$file" | sed "s|^|$file:|; s|\$|  (no Qt or picture library in the core)|"
            status=1
        fi
    fi
done
[ $status -eq 0 ] && echo "Layering: every include stays within its layer."
exit $status
