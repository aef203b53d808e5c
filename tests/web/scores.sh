#!/usr/bin/env bash
# The web build posting to a score server (scores.test.mjs): builds the site (scripts/web)
# and plays it in Debian's Chromium against build/kivaro-scores on loopback. Exits 77, which
# CTest reports as skipped, where emscripten, Chromium, Node or the server is missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
chrome=${KIVARO_CHROMIUM:-/usr/bin/chromium}
scores=${KIVARO_SCORES:-build/kivaro-scores}
missing=()
command -v emcc >/dev/null || missing+=(emscripten)
[ -x "$chrome" ] || missing+=("Chromium ($chrome)")
[ -x "$scores" ] || missing+=("kivaro-scores ($scores)")
command -v node >/dev/null && command -v npm >/dev/null || missing+=("Node and npm")
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: the score server's browser test needs ${missing[*]}"
  exit 77
fi
scores=$(realpath "$scores")
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! scripts/web >"$log" 2>&1; then
  tail -40 "$log"
  echo "the web build failed"
  exit 1
fi
cd tests/web
want=$(node -p "require('./package.json').dependencies['playwright-core']")
have=$(node -p "require('./node_modules/playwright-core/package.json').version" 2>/dev/null || true)
[ "$want" = "$have" ] || PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
KIVARO_CHROMIUM="$chrome" KIVARO_SCORES="$scores" exec node --test --test-reporter=spec scores.test.mjs
