#!/usr/bin/env bash
# Rewrites tests/golden/digests.txt from what tavolet-cli writes now. Only for
# a deliberate change of the output: commit the new digests with that change
# and say why. Usage: tools/update-golden-digests.sh [BUILD_FOLDER]
# (default build-tests, configured as the test command does).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-tests}"
cmake --build "$build" --target golden_tests
TAVOLET_UPDATE_GOLDEN=1 "$build/tests/golden/golden_tests" --gtest_filter=GoldenDigestsFile.Regenerate
"$build/tests/golden/golden_tests" --gtest_brief=1
git -C "$root" diff --stat -- tests/golden/digests.txt
