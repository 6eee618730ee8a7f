#!/bin/bash
# Runs every window test program many times at once, to find tests that
# depend on timing: a machine under load lets timers and other threads come
# in where an idle one never does.
#   bash tools/repeat-window-tests.sh [BUILD_DIR] [COPIES] [ROUNDS]
# Each round runs each program COPIES times at once (12 unless given), each
# copy with a HOME and data folder of its own and the environment the test
# command gives it; ROUNDS rounds (5 unless given). The output of each failed
# copy is kept; the exit status is 1 when any copy failed.
set -u
build=$(cd "${1:-build-tests}" && pwd) || exit 2
copies=${2:-12}
rounds=${3:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/tavolet-repeat.XXXXXX")
failed_dir="$build/repeat-window-tests"
rm -rf "$failed_dir"
mkdir -p "$failed_dir"

# One line per window test: its name, then the environment as NAME=VALUE
# words, then "--", then its command.
tests=$(cd "$build" && ctest -N --show-only=json-v1 -R '^app_' | python3 -c '
import json, shlex, sys
for test in json.load(sys.stdin)["tests"]:
    env = next((p["value"] for p in test.get("properties", []) if p["name"] == "ENVIRONMENT"), [])
    print(shlex.join([test["name"], *env, "--", *test["command"]]))
')
[ -n "$tests" ] || { echo "no window tests in $build" >&2; exit 2; }

failures=0
runs=0
for round in $(seq 1 "$rounds"); do
    while read -r line; do
        eval "words=($line)"
        name=${words[0]}
        environment=()
        i=1
        while [ "${words[$i]}" != "--" ]; do
            environment+=("${words[$i]}")
            i=$((i + 1))
        done
        command=("${words[@]:$((i + 1))}")
        for copy in $(seq 1 "$copies"); do
            home="$work/$name-$copy"
            rm -rf "$home"
            mkdir -p "$home/data"
            (cd "$home" && env "${environment[@]}" HOME="$home" XDG_DATA_HOME="$home/data" \
                XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" "${command[@]}" >"$home/output" 2>&1
             echo $? >"$home/status") &
        done
        wait
        round_failures=0
        for copy in $(seq 1 "$copies"); do
            home="$work/$name-$copy"
            runs=$((runs + 1))
            if [ "$(cat "$home/status")" != 0 ]; then
                round_failures=$((round_failures + 1))
                cp "$home/output" "$failed_dir/$name-round$round-copy$copy.txt"
                grep -E '^(FAIL!|   Loc:)' "$home/output" | head -4
            fi
        done
        failures=$((failures + round_failures))
        printf 'round %d  %-32s %2d of %d failed\n' "$round" "$name" "$round_failures" "$copies"
    done <<<"$tests"
done
rm -rf "$work"
echo "$failures of $runs runs failed; outputs of the failed ones in $failed_dir"
[ "$failures" -eq 0 ]
