#!/bin/sh
# Installs the Debian packages that are missing for one purpose:
#   scripts/deps.sh game     what `make play` needs to build and run the game
#   scripts/deps.sh test     that, and what the tests, benchmarks and fuzzers need
#   scripts/deps.sh package  that of the game, and what `make package` and the
#                            Debian source package's build need (lintian checks it)
#   scripts/deps.sh web-test that of the game, and the browser the browser
#                            build's test plays it in (web/toolchain.sh brings
#                            the browser build's own compiler and libraries)
# As root it runs apt-get itself; otherwise it prints the command to run and stops.
# EXTRA_PKGS adds more. Beside DejaVu Sans (which has Latin, Cyrillic, Greek
# and Arabic), the smallest fonts that draw names in Japanese and Chinese
# (WenQuanYi Micro Hei, 5 MB) and emoji (Symbola, 3 MB) are the game's too.
set -e
GAME="cmake g++ make pkg-config libsdl2-dev libx11-dev libpng-dev libsdl2-ttf-dev \
libfribidi-dev libunibreak-dev libharfbuzz-dev \
libsqlite3-dev nlohmann-json3-dev libcxxopts-dev libfontconfig-dev fonts-dejavu-core xdg-utils gettext \
fonts-wqy-microhei fonts-symbola"
TEST="libgtest-dev libgmock-dev libbenchmark-dev sqlite3 clang libclang-rt-14-dev \
xvfb xauth xdotool x11-utils imagemagick desktop-file-utils appstream zenity shellcheck"
PACKAGE="dpkg-dev file lintian debhelper fakeroot"
WEB_TEST="chromium"
case "${1:-game}" in
  game) PKGS="$GAME" ;;
  test) PKGS="$GAME $TEST" ;;
  package) PKGS="$GAME $PACKAGE" ;;
  web-test) PKGS="$GAME $WEB_TEST" ;;
  *) echo "usage: scripts/deps.sh [game|test|package|web-test]" >&2; exit 2 ;;
esac
PKGS="$PKGS $EXTRA_PKGS"
missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "installing:$missing"
  apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends $missing
else
  echo "lifesim needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y --no-install-recommends$missing" >&2
  exit 1
fi
