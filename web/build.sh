#!/bin/sh
# Builds the game for a browser into OUT/site: the page, the game's wasm,
# its data, the web app manifest and the service worker.
#
#   sh web/build.sh ASSETS [OUT]
#
# ASSETS is the native build's generated pictures and sounds (build/assets),
# with its compiled catalogues beside them (build/locale);
# OUT defaults to build-web. The toolchain and the libraries come first
# (web/toolchain.sh), once.
set -eu

ASSETS=${1:?usage: build.sh ASSETS [OUT]}
OUT=${2:-build-web}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
say() { printf 'web build: %s\n' "$*" >&2; }

[ -f "$ASSETS/.generated" ] || { say "no generated assets in $ASSETS: build the game first (make play or make build)"; exit 1; }
sh "$HERE/toolchain.sh" "$OUT"
OUT=$(cd "$OUT" && pwd)
. "$OUT/toolchain.env"

# A build that fails leaves no site behind to be tested or served.
SITE="$OUT/site"
rm -rf "$SITE"

# The game's data, preloaded into the page's file system under /data.
DATA="$OUT/data"
rm -rf "$DATA"
mkdir -p "$DATA/assets"
cp -r "$ROOT/content" "$DATA/content"
cp "$ASSETS"/*.png "$ASSETS"/*.wav "$DATA/assets/"
# The languages' catalogues, made by the native build beside its assets.
LOCALE="$(dirname "$ASSETS")/locale"
if [ -d "$LOCALE" ]; then
  mkdir -p "$DATA/locale"
  for mo in "$LOCALE"/*/LC_MESSAGES/lifesim.mo; do
    [ -f "$mo" ] || continue
    lang=$(basename "$(dirname "$(dirname "$mo")")")
    # The pseudo-language is a translator's tool, not a player's.
    [ "$lang" = pseudo ] && continue
    mkdir -p "$DATA/locale/$lang/LC_MESSAGES"
    cp "$mo" "$DATA/locale/$lang/LC_MESSAGES/"
  done
fi
/usr/bin/python3 "$HERE/fonts.py" "$ROOT" "$DATA/fonts" 2>/dev/null >&2

say "compiling the game"
emcmake cmake -S "$HERE" -B "$OUT/game" -DCMAKE_BUILD_TYPE=Release -DLIFESIM_WEB_DATA="$DATA" \
  -DLIFESIM_WEB_LIBS="$LIFESIM_WEB_LIBS" -DLIFESIM_WERROR="${WERROR:-OFF}" >"$OUT/game-configure.log" 2>&1 \
  || { cat "$OUT/game-configure.log" >&2; exit 1; }
cmake --build "$OUT/game" -j "$JOBS"

# The site: only what a browser fetches.
mkdir -p "$SITE"
cp "$OUT/game/lifesim.js" "$OUT/game/lifesim.wasm" "$OUT/game/lifesim.data" "$SITE/"
cp "$HERE/site/index.html" "$HERE/site/manifest.webmanifest" "$SITE/"
cp "$ASSETS/appIcon.png" "$SITE/icon.png"
# The manifest's icons, for adding the game to a home screen: the native
# build draws them from the same picture at the sizes browsers ask for.
for size in 192 512; do
  cp "$ASSETS/icons/lifesim-$size.png" "$SITE/icon-$size.png"
done
# The service worker keeps this build's files; a new build is a new version.
VERSION=$(cat "$SITE"/* | sha256sum | cut -c1-16)
sed "s/@VERSION@/$VERSION/" "$HERE/site/sw.js" > "$SITE/sw.js"

# The smallest SDL program, for the figures beside it.
MIN="$OUT/minimal"
rm -rf "$MIN"
mkdir -p "$MIN"
cp "$OUT/game/minimal.js" "$OUT/game/minimal.wasm" "$MIN/"
cp "$HERE/minimal/index.html" "$MIN/"
say "the site is in $SITE ($(du -sk "$SITE" | cut -f1) KiB)"
