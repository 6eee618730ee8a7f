#!/usr/bin/env bash
# Builds and runs every test: the format and layering checks, the suite, the
# same suite again under AddressSanitizer + UndefinedBehaviorSanitizer, the
# fuzz targets built with libFuzzer over their corpora, the Debian package
# (built, installed, used and removed), the Qt-free part built for Windows
# and run under Wine, and the web build with its browser tests where
# tools/check-web.sh exists. Exits non-zero on any failure.
#
# The builds run one after the other; the tests of each run beside the
# next build (see "The two lines"). The output of the tests comes in one
# piece per stage. A table of the stages with their times ends the output;
# each stage's output is also kept in build-logs/.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/tools/packages.sh"
tavolet_install_packages "${TAVOLET_BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev libssl-dev \
    clang-14 libclang-rt-14-dev clang-format-14 libfiu-dev fiu-utils ccache \
    g++-mingw-w64-x86-64-posix wine64 googletest desktop-file-utils appstream dpkg-dev file \
    imagemagick graphicsmagick nodejs libheif-examples libavif-bin libjxl-tools librsvg2-bin || exit 1

jobs="$(nproc)"
logs="$root/build-logs"
rm -rf "$logs"
mkdir -p "$logs"
run_start=$EPOCHREALTIME

# A clean clone on the same machine reuses what an earlier run compiled.
# Depend mode takes the headers from the compiler's own dependency list
# instead of running the preprocessor once more for every miss; the
# precompiled headers of the tests need the two sloppinesses.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_SLOPPINESS=pch_defines,time_macros
fi

# The builds run at a lower priority, so that the tests beside them (see
# "The two lines" below) run as fast as alone.
builds=(nice -n 10)

configure() {  # folder, then cmake options
    local folder="$1"
    shift
    "${builds[@]}" cmake -S "$root" -B "$folder" -G Ninja "${launcher[@]}" "$@" >/dev/null
}

# ---- Stages --------------------------------------------------------------
# Each stage leaves build-logs/ID.result: its status (passed, FAILED,
# skipped), start offset, wall time and CPU time in seconds, and a summary.

calc() {  # an arithmetic expression with decimals
    awk "BEGIN { printf \"%.3f\", $* }"
}

cpu_seconds() {  # the output of the times builtin -> seconds
    local word sum=0
    for word in $1; do
        word="${word%s}"
        sum=$(calc "$sum + ${word%%m*} * 60 + ${word#*m}")
    done
    echo "$sum"
}

stage_status() {
    [ -f "$logs/$1.result" ] && read -r status _ <"$logs/$1.result" && echo "$status" || echo "not run"
}

# run_stage ID "TITLE" "NEEDS" COMMAND...: runs COMMAND unless a stage in
# NEEDS (IDs) did not pass. With $stage_to_log set, the output goes to
# build-logs/ID.log only.
run_stage() {
    local id="$1" title="$2" needs="$3"
    shift 3
    local need
    echo "$title" >"$logs/$id.title"
    for need in $needs; do
        if [ "$(stage_status "$need")" != passed ]; then
            echo "skipped 0 0 0 $(cat "$logs/$need.title" 2>/dev/null || echo "$need") did not pass" >"$logs/$id.result"
            return 0
        fi
    done
    local start=$EPOCHREALTIME
    local status=0
    if [ -n "${stage_to_log:-}" ]; then
        (
            echo "== $title"
            "$@"
            code=$?
            times >"$logs/$id.cpu"
            exit $code
        ) >"$logs/$id.log" 2>&1 || status=$?
    else
        echo "== $title"
        (
            "$@"
            code=$?
            times >"$logs/$id.cpu"
            exit $code
        ) 2>&1 | tee "$logs/$id.log"
        status=${PIPESTATUS[0]}
    fi
    local end=$EPOCHREALTIME
    local cpu
    cpu=$(cpu_seconds "$(cat "$logs/$id.cpu" 2>/dev/null)")
    local summary
    summary="$(grep -E '^[0-9]+% tests passed|^web: [0-9]+ passed' "$logs/$id.log" | tail -n 1)"
    local result=passed
    [ "$status" -eq 0 ] || result=FAILED
    echo "$result $(calc "$start - $run_start") $(calc "$end - $start") $cpu $summary" >"$logs/$id.result"
}

# run_beside ID...: the stages of the line run in the background, in order.
beside=()
run_beside() {
    beside+=("$@")
}

# The output of the stages beside that are done and not yet shown.
shown=" "
show_finished() {
    local id
    for id in "${beside[@]}"; do
        [[ "$shown" == *" $id "* ]] && continue
        [ -f "$logs/$id.result" ] || return 0
        shown+="$id "
        [ -f "$logs/$id.log" ] && cat "$logs/$id.log"
    done
}

# ---- What each stage does ------------------------------------------------

check_sources() {
    (cd "$root" && git ls-files '*.cpp' '*.h' | xargs clang-format-14 --dry-run -Werror) &&
        bash "$root/tools/check-layering.sh"
}

# The optimised builds keep line tables only (-g1): backtraces and sanitizer
# reports keep their functions, files and lines, for a fifth less compile
# time than the full debug information nobody reads here. The package
# strips them anyway.
line_tables="-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"

build_tests() {
    configure "$root/build-tests" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$line_tables" -DTAVOLET_BENCH=ON -DTAVOLET_WERROR=ON &&
        "${builds[@]}" cmake --build "$root/build-tests" --parallel "$jobs"
}

build_sanitize() {
    configure "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DTAVOLET_SANITIZE=address,undefined -DTAVOLET_WERROR=ON &&
        "${builds[@]}" cmake --build "$root/build-sanitize" --parallel "$jobs"
}

# Each suite with a home of its own: the window tests keep their settings
# under it, where no other run reads them.
run_suite() {  # build folder
    mkdir -p "$1/test-home"
    (cd "$1" && HOME="$1/test-home" ctest --output-on-failure --parallel "$jobs")
}

run_sanitized_suite() {
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1" \
        LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0" \
        UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
        run_suite "$root/build-sanitize"
}

fuzz_targets=$(cd "$root/fuzz" && ls *_fuzz.cpp | sed 's/\.cpp$//')

build_fuzz() {
    configure "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$line_tables" -DCMAKE_CXX_COMPILER=clang++-14 -DTAVOLET_WERROR=ON \
        -DTAVOLET_FUZZ=ON -DTAVOLET_TESTS=OFF -DTAVOLET_SANITIZE=address,undefined &&
        "${builds[@]}" cmake --build "$root/build-fuzz" --parallel "$jobs" --target $fuzz_targets
}

replay_fuzz() {
    local target name status=0
    for target in $fuzz_targets; do
        name="${target%_fuzz}"
        inputs=("$root/fuzz/corpus/$name")
        [ -d "$root/fuzz/regressions/$name" ] && inputs+=("$root/fuzz/regressions/$name")
        LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0" QT_QPA_PLATFORM=offscreen \
            "$root/build-fuzz/fuzz/$target" -runs=0 "${inputs[@]}" >"$root/build-fuzz/$name.log" 2>&1 ||
            { status=1; cat "$root/build-fuzz/$name.log"; }
        tail -n 1 "$root/build-fuzz/$name.log"
    done
    return $status
}

# ---- The two lines ------------------------------------------------------

# The tests of each build run beside the next build: a suite leaves a core
# idle now and then (a test that waits, the package's installer, Wine's
# start), the build beside takes it up.
wait_for() {  # stage IDs: until each has a result (or the command ended)
    local id
    for id in "$@"; do
        while [ ! -f "$logs/$id.result" ]; do
            kill -0 $$ 2>/dev/null || exit 1
            sleep 1
        done
    done
}

web=0
[ -f "$root/tools/check-web.sh" ] && web=1

run_beside checks plain-suite package sanitize-suite fuzz-replay wine
(
    stage_to_log=1
    run_stage checks "Checking the formatting and the layering" "" check_sources
    wait_for plain-build
    run_stage plain-suite "Running the suite" "plain-build" run_suite "$root/build-tests"
    run_stage package "Building the Debian package from the test build, installing it, using it, removing it" \
        "plain-build" bash "$root/tests/packaging/check-package.sh" "$root/build-tests" "$root"
    wait_for sanitize-build
    run_stage sanitize-suite "Running the suite under the sanitizers" "sanitize-build" run_sanitized_suite
    wait_for fuzz-build
    run_stage fuzz-replay "Replaying the fuzz corpora under libFuzzer" "fuzz-build" replay_fuzz
    wait_for windows-build
    run_stage wine "Running the Windows tests under Wine" "windows-build" \
        bash "$root/tools/check-windows.sh" "$root/build-windows" test
) &
tests_line=$!

run_stage plain-build "Building the test suite" "" build_tests
show_finished
run_stage sanitize-build "Building the test suite with AddressSanitizer and UndefinedBehaviorSanitizer" "" build_sanitize
show_finished
run_stage fuzz-build "Building the fuzz targets (libFuzzer)" "" build_fuzz
show_finished
run_stage windows-build "Building the Qt-free libraries and their tests for Windows (MinGW-w64)" "" \
    "${builds[@]}" bash "$root/tools/check-windows.sh" "$root/build-windows" build "$line_tables"
show_finished
if [ $web -eq 1 ]; then
    # The page is compared with the suite's tavolet-cli.
    run_stage web "Building the web front end and running its browser tests" "plain-build" \
        "${builds[@]}" bash "$root/tools/check-web.sh" "$root/build-tests"
fi
wait $tests_line
show_finished
run_end=$EPOCHREALTIME
# All that the command ran, the stages beside included.
times >"$logs/run.cpu"
run_cpu=$(cpu_seconds "$(cat "$logs/run.cpu")")

# ---- The table -----------------------------------------------------------

failed=0
echo
echo "== Stages ($jobs cores; start and wall time in seconds, CPU time of the stage's programs in core-seconds)"
printf '%-44s %8s %6s %6s %7s  %s\n' "stage" "result" "start" "wall" "CPU" "tests"
for id in checks plain-build plain-suite sanitize-build sanitize-suite fuzz-build fuzz-replay package windows-build wine web; do
    [ -f "$logs/$id.title" ] || continue
    result="skipped 0 0 0 not reached"
    [ -f "$logs/$id.result" ] && result="$(cat "$logs/$id.result")"
    read -r status start wall cpu summary <<<"$result"
    [ "$status" = passed ] || failed=1
    case $id in
        checks) name="format and layering checks" ;;
        plain-build) name="build: suite (RelWithDebInfo)" ;;
        plain-suite) name="suite" ;;
        sanitize-build) name="build: suite with ASan + UBSan" ;;
        sanitize-suite) name="suite under ASan + UBSan" ;;
        fuzz-build) name="build: fuzz targets (clang, libFuzzer)" ;;
        fuzz-replay) name="fuzz corpora replayed" ;;
        package) name="Debian package built, installed, removed" ;;
        windows-build) name="build: Qt-free part for Windows (MinGW)" ;;
        wine) name="Windows tests under Wine" ;;
        web) name="web build and browser tests" ;;
    esac
    [ "$status" = skipped ] && summary="($summary)"
    printf '%-44s %8s %6.0f %6.0f %7.0f  %s\n' "$name" "$status" "$start" "$wall" "$cpu" "$summary"
done
printf '%-44s %8s %6s %6.0f %7.0f\n' "whole command" "" "" "$(calc "$run_end - $run_start")" "$run_cpu"
if [ $failed -ne 0 ]; then
    echo "FAILED: see the stages above (their output is also in build-logs/)"
    exit 1
fi
