#!/usr/bin/env bash
# A browser test (tests/web/TEST, phone.test.mjs by default): builds the web site (scripts/web)
# and plays it in Debian's Chromium. scores.test.mjs plays it against the score server
# (KIVARO_SCORES, build/kivaro-scores by default) on loopback. Exits 77, which CTest reports
# as skipped, where emscripten, Chromium, Node or the server is missing (scripts/deps.sh --web
# installs the first three).
#   tests/web/run.sh [TEST]
set -euo pipefail
cd "$(dirname "$0")/../.."
test=${1:-phone.test.mjs}
chrome=${KIVARO_CHROMIUM:-/usr/bin/chromium}
missing=()
command -v emcc >/dev/null || missing+=(emscripten)
[ -x "$chrome" ] || missing+=("Chromium ($chrome)")
command -v node >/dev/null && command -v npm >/dev/null || missing+=("Node and npm")
if [ "$test" = scores.test.mjs ]; then
  scores=${KIVARO_SCORES:-build/kivaro-scores}
  [ -x "$scores" ] || missing+=("kivaro-scores ($scores)")
  [ ${#missing[@]} -gt 0 ] || export KIVARO_SCORES=$(realpath "$scores")
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: the browser test $test needs ${missing[*]}; scripts/deps.sh --web installs the tools"
  exit 77
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! scripts/web >"$log" 2>&1; then
  tail -40 "$log"
  echo "the web build failed"
  exit 1
fi
[ "$test" != phone.test.mjs ] || grep -A20 '^file ' "$log" || true
cd tests/web
# playwright-core as the lock file pins it; it drives the installed Chromium, and
# downloads no browser.
want=$(node -p "require('./package.json').dependencies['playwright-core']")
have=$(node -p "require('./node_modules/playwright-core/package.json').version" 2>/dev/null || true)
[ "$want" = "$have" ] || PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
KIVARO_CHROMIUM="$chrome" exec node --test --test-reporter=spec "$test"
