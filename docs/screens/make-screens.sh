#!/bin/sh
# Regenerates the pictures of every screen in docs/screens/ by playing
# screens.drive through the headless driver on a fresh store, and
# player.drive as a player's window shows it (--player).
#   docs/screens/make-screens.sh BUILD_DIR
set -e
build=${1:-build}
cd "$(dirname "$0")/../.."
store_dir=$(mktemp -d)
trap 'rm -rf "$store_dir"' EXIT
rm -f docs/screens/*.png
answers=$("$build/lifesim" --drive --store "$store_dir/screens.db" < docs/screens/screens.drive 2>/dev/null)
# What a player's window shows, on a store of its own.
answers="$answers
$("$build/lifesim" --drive --player --store "$store_dir/player.db" < docs/screens/player.drive 2>/dev/null)"
# The main screen in German and the office jobs in Spanish.
answers="$answers
$("$build/lifesim" --drive --language de --store "$store_dir/de.db" < docs/screens/main-de.drive 2>/dev/null)
$("$build/lifesim" --drive --language es --store "$store_dir/es.db" < docs/screens/jobs-es.drive 2>/dev/null)"
# Every command must have worked: a refused press would leave a screen out.
if printf '%s\n' "$answers" | grep -q '"error"'; then
  printf '%s\n' "$answers" | grep -n '"error"' >&2
  echo "make-screens: a command of screens.drive failed" >&2
  exit 1
fi
echo "screens written to docs/screens/: $(ls docs/screens/*.png | wc -l) pictures"
