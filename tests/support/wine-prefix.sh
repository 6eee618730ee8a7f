#!/usr/bin/env bash
# Makes the Wine prefix of the Windows test run ($WINEPREFIX) and gives it
# the drives the Windows-only tests expect, each a folder under DRIVES:
# E: removable (a floppy to Wine), F: fixed, G: CD-ROM, H: network, I: RAM
# disk; Q: is kept missing. Also compiles a ru_RU.UTF-8 locale under LOCALES
# (when the system has the locale sources), so that a run can have Windows'
# Russian ANSI code page, 1251. Usage: wine-prefix.sh WINE DRIVES LOCALES
set -euo pipefail
wine="$1" drives="$2" locales="$3"
: "${WINEPREFIX:?}"
wineserver="$(dirname "$(readlink -f "$(command -v "$wine")")")/wineserver"
[ -x "$wineserver" ] || wineserver=wineserver

"$wine" wineboot -i
declare -A kinds=([e]=floppy [f]=hd [g]=cdrom [h]=network [i]=ramdisk)
for letter in "${!kinds[@]}"; do
    rm -rf "${drives:?}/$letter"
    mkdir -p "$drives/$letter"
    ln -sfn "$drives/$letter" "$WINEPREFIX/dosdevices/$letter:"
    "$wine" reg add 'HKLM\Software\Wine\Drives' /v "$letter:" /d "${kinds[$letter]}" /f >/dev/null
done
rm -f "$WINEPREFIX/dosdevices/q:" "$WINEPREFIX/dosdevices/q::"
# Wine's mount manager reads the drive kinds when the prefix's server starts.
"$wineserver" -k || true
"$wineserver" -w || true

if [ ! -d "$locales/ru_RU.UTF-8" ] && command -v localedef >/dev/null; then
    mkdir -p "$locales"
    localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8" 2>/dev/null || echo "no ru_RU locale: the code page 1251 run will skip"
fi
