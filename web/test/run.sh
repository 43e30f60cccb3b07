#!/bin/sh
# The browser build played in Debian's Chromium, then its figures beside
# the smallest SDL program's.
#
#   sh web/test/run.sh [OUT]     OUT: the web build folder (default build-web)
#
# Brings Chromium (Debian's package, scripts/deps.sh web-test) and
# puppeteer-core (pinned in package-lock.json) when they are missing.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
OUT=$(cd "${1:-$ROOT/build-web}" && pwd)

sh "$ROOT/scripts/deps.sh" web-test >&2
command -v npm >/dev/null 2>&1 || { echo "web test: needs Node.js and npm (apt-get install nodejs npm)" >&2; exit 1; }
if [ ! -d "$HERE/node_modules/puppeteer-core" ]; then
  (cd "$HERE" && npm ci --no-audit --no-fund --loglevel=error >&2)
fi
cd "$HERE"
mkdir -p "$ROOT/docs/screens/web"
LIFESIM_WEB_SITE="$OUT/site" LIFESIM_SCREENS="$ROOT/docs/screens/web" node --test --test-concurrency=1 browser.test.js
node figures.js "$OUT"
