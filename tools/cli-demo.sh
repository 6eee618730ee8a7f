#!/usr/bin/env bash
# Makes a logo for two example models with tavolet-cli and shows what it wrote.
set -euo pipefail
cli="$1"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
card="$(mktemp -d "${TMPDIR:-/tmp}/tavolet-card.XXXXXX")"
# tavolet-cli writes only into a card folder that exists, as into a card that is in its slot.
mkdir -p "$card/one" "$card/two"
cd "$root/examples"
echo "Models in examples/devices.ini:"
"$cli" models
echo
echo "Card folder: $card"
"$cli" make --model-index 1 --card "$card/one" --startup example-startup.jpg --startup-dither \
    --shutdown example-shutdown.bmp --preview "$card/one-preview"
"$cli" make --model-index 2 --card "$card/two" --startup example-startup.jpg --startup-dither
echo
find "$card" -type f -printf '%8s bytes  %p\n' | sort -k3
echo
"$cli" inspect "$card/one" --model-index 1
echo
"$cli" inspect "$card/two"
