#!/usr/bin/env bash
# The browser page's tests: builds tavolet.html, then runs the browser tests
# and the benchmark page in headless Chromium (Debian's) driven by
# playwright-core from the npm registry (pinned in web/package-lock.json),
# the page served on 127.0.0.1. The files the page writes are compared with
# those of BUILD_TESTS_DIR/cli/tavolet-cli. Ends with "web: N passed, M failed".
#   bash tools/check-web.sh BUILD_TESTS_DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:?usage: bash tools/check-web.sh BUILD_TESTS_DIR}"
build="$(cd "$build" && pwd)"
cli="$build/cli/tavolet-cli"
[ -x "$cli" ] || { echo "check-web: $cli is missing: build the tests first" >&2; exit 1; }

source "$root/tools/packages.sh"
tavolet_install_packages chromium fonts-dejavu-core
command -v node >/dev/null || tavolet_install_packages nodejs
command -v npm >/dev/null || tavolet_install_packages npm

out="$build/web"
bash "$root/tools/build-web.sh" "$out"
cp "$root/web/bench/bench.html" "$out/bench.html"

# playwright-core beside the test scripts (ES modules find packages only
# there); installed again only when the lock file changed.
tests="$out/tests"
mkdir -p "$tests"
if ! cmp -s "$root/web/package-lock.json" "$tests/package-lock.json" || [ ! -d "$tests/node_modules/playwright-core" ]; then
    cp "$root/web/package.json" "$root/web/package-lock.json" "$tests/"
    (cd "$tests" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi
cp "$root/web/tests/"*.mjs "$tests/"
cd "$tests"
node web-tests.mjs --root "$root" --page "$out" --cli "$cli" "${@:2}"
