#!/bin/sh
# The browser build played in Debian's Chromium, then its figures beside
# the smallest SDL program's.
#
#   sh web/test/run.sh [OUT]     OUT: the web build folder (default build-web)
#
# Brings Chromium (Debian's package) and puppeteer-core (pinned in
# package-lock.json) when they are missing.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
OUT=$(cd "${1:-$ROOT/build-web}" && pwd)

if ! command -v chromium >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ]; then apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends chromium >&2
  else sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends chromium >&2; fi
fi
if [ ! -d "$HERE/node_modules/puppeteer-core" ]; then
  (cd "$HERE" && npm ci --no-audit --no-fund --loglevel=error >&2)
fi
cd "$HERE"
mkdir -p "$ROOT/docs/screens/web"
LIFESIM_WEB_SITE="$OUT/site" LIFESIM_SCREENS="$ROOT/docs/screens/web" node --test --test-concurrency=1 browser.test.js
node figures.js "$OUT"
