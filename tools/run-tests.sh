#!/usr/bin/env bash
# Builds and runs every test: the suite, the same suite again under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the fuzz targets built
# with libFuzzer over their corpora, the Debian package (built, installed,
# used and removed), and the Qt-free part built for Windows and run under
# Wine. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/tools/packages.sh"
tavolet_install_packages "${TAVOLET_BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev libssl-dev \
    clang-14 libclang-rt-14-dev clang-format-14 libfiu-dev fiu-utils ccache \
    g++-mingw-w64-x86-64-posix wine64 googletest desktop-file-utils appstream dpkg-dev file \
    imagemagick graphicsmagick nodejs

jobs="$(nproc)"

echo "== Checking the formatting and the layering"
(cd "$root" && git ls-files '*.cpp' '*.h' | xargs clang-format-14 --dry-run -Werror)
bash "$root/tools/check-layering.sh"

# A clean clone on the same machine reuses what an earlier run compiled.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi

configure() {  # folder, then cmake options
    local folder="$1"
    shift
    cmake -S "$root" -B "$folder" -G Ninja "${launcher[@]}" "$@" >/dev/null
}

echo "== Building the test suite"
configure "$root/build-tests" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLET_BENCH=ON -DTAVOLET_WERROR=ON
cmake --build "$root/build-tests" --parallel "$jobs"

echo "== Building the test suite with AddressSanitizer and UndefinedBehaviorSanitizer"
configure "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DTAVOLET_SANITIZE=address,undefined -DTAVOLET_WERROR=ON
cmake --build "$root/build-sanitize" --parallel "$jobs"

echo "== Building the fuzz targets (libFuzzer)"
configure "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DTAVOLET_WERROR=ON \
    -DTAVOLET_FUZZ=ON -DTAVOLET_TESTS=OFF -DTAVOLET_SANITIZE=address,undefined
fuzz_targets=$(cd "$root/fuzz" && ls *_fuzz.cpp | sed 's/\.cpp$//')
cmake --build "$root/build-fuzz" --parallel "$jobs" --target $fuzz_targets

echo "== Replaying the fuzz corpora under libFuzzer"
for target in $fuzz_targets; do
    name="${target%_fuzz}"
    inputs=("$root/fuzz/corpus/$name")
    [ -d "$root/fuzz/regressions/$name" ] && inputs+=("$root/fuzz/regressions/$name")
    QT_QPA_PLATFORM=offscreen "$root/build-fuzz/fuzz/$target" -runs=0 "${inputs[@]}" 2>&1 | tail -n 1
done

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
echo "== Running the suite under the sanitizers"
(cd "$root/build-sanitize" && ctest --output-on-failure --parallel "$jobs")

echo "== Running the suite"
(cd "$root/build-tests" && ctest --output-on-failure --parallel "$jobs")

echo "== Building the Debian package from the test build, installing it, using it, removing it"
bash "$root/tests/packaging/check-package.sh" "$root/build-tests" "$root"

echo "== Building the Qt-free libraries and their tests for Windows (MinGW-w64), running them under Wine"
bash "$root/tools/check-windows.sh" "$root/build-windows"
