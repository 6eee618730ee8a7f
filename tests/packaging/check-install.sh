#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what arrives there:
# exactly the files of packaging/installed-files.txt, a desktop entry and
# AppStream metadata that their validators accept, and a tavolet-cli that
# finds the installed catalogue from an empty folder.
# Usage: check-install.sh BUILD_DIR SOURCE_DIR PROJECT_VERSION
set -euo pipefail
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
version="$3"
# CTest's "skipped" code, for a machine without the validators.
skip=77
for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is missing (Debian packages desktop-file-utils and appstream)"
        exit $skip
    fi
done

work="$(mktemp -d "${TMPDIR:-/tmp}/tavolet-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
if ! diff -u "$source/packaging/installed-files.txt" <(cd "$prefix" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort); then
    echo "FAILED: the installed files differ from packaging/installed-files.txt (- expected, + installed)"
    status=1
fi

app_id=org.tavolet.Tavolet
echo "desktop-file-validate:"
desktop-file-validate "$prefix/share/applications/$app_id.desktop" || status=1
echo "appstreamcli validate --no-net:"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" || status=1
# The newest release named in the metadata is the version being built.
newest="$(grep -o '<release version="[^"]*"' "$prefix/share/metainfo/$app_id.metainfo.xml" | head -n 1 | cut -d'"' -f2)"
if [ "$newest" != "$version" ]; then
    echo "FAILED: the metadata's newest release is '$newest', the project's version is '$version'"
    status=1
fi

# From an empty folder, without a catalogue of the user's: the installed one.
mkdir "$work/empty" "$work/home"
if ! models="$(cd "$work/empty" && HOME="$work/home" XDG_CONFIG_HOME="" "$prefix/bin/tavolet-cli" models 2>&1)"; then
    echo "FAILED: the installed tavolet-cli found no catalogue from an empty folder:"
    echo "$models"
    status=1
elif [ "$(echo "$models" | wc -l)" -ne "$(grep -c . "$source/examples/devices.ini")" ]; then
    echo "FAILED: the installed tavolet-cli did not list the installed catalogue's models:"
    echo "$models"
    status=1
fi
[ $status -eq 0 ] && echo "Install: the expected files, both validators pass, the catalogue is found."
exit $status
