#!/usr/bin/env bash
# Runs lupdate over today's sources into copies of the .ts files, then checks
# the copies (no unfinished entry, the same placeholders in source and
# translation) and that the committed files are what lupdate makes.
# Usage: check-translations.sh LUPDATE SOURCE_DIR TEST_PROGRAM EN_OPTIONS RU_OPTIONS EN_FOLDERS RU_FOLDERS
set -euo pipefail
lupdate="$1"
source="$2"
program="$3"
work="$(mktemp -d "${TMPDIR:-/tmp}/tavolet-ts.XXXXXX")"
trap 'rm -rf "$work"' EXIT
status=0
for language in en ru; do
    if [ "$language" = en ]; then optionList="$4" list="$6"; else optionList="$5" list="$7"; fi
    IFS=';' read -r -a options <<<"$optionList"
    IFS=';' read -r -a names <<<"$list"
    folders=()
    for name in "${names[@]}"; do [ -d "$source/$name" ] && folders+=("$source/$name"); done
    cp "$source/translations/tavolet_$language.ts" "$work/"
    "$lupdate" "${options[@]}" "${folders[@]}" -ts "$work/tavolet_$language.ts" >/dev/null 2>&1
    if ! diff -u "$source/translations/tavolet_$language.ts" "$work/tavolet_$language.ts"; then
        echo "FAILED: translations/tavolet_$language.ts is not up to date with the sources" \
             "(cmake --build BUILD --target tavolet_lupdate, then translate what is new)"
        status=1
    fi
done
TAVOLET_TS_FILES="$work/tavolet_en.ts:$work/tavolet_ru.ts" "$program" --gtest_filter='TranslationFiles.*' || status=1
exit $status
