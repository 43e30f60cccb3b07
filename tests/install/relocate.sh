#!/bin/sh
# The installed game works from wherever its tree is put: installs the build
# into a staging DESTDIR, moves the installed tree to another folder, and
# plays it there from an unrelated working folder, in driver mode and once
# with --screenshot. No path of the source or build tree may be compiled
# into the game, and a data folder with a file missing is named.
#   relocate.sh BUILD_DIR SOURCE_DIR APP_ID [BIN_DIR]   (BIN_DIR: bin, or games for Debian)
set -eu
build=$1 source=$2 app=$3 bindir=${4:-bin}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/lifesim --strip >/dev/null
mkdir -p "$work/moved"
mv "$work/stage/opt/lifesim" "$work/moved/prefix"
rm -rf "$work/stage"
tree="$work/moved/prefix"

for file in "$bindir/lifesim" share/lifesim/content/settings.json share/lifesim/assets/Profile1.png \
    share/lifesim/assets/click.wav "share/applications/$app.desktop" "share/metainfo/$app.metainfo.xml" \
    "share/icons/hicolor/48x48/apps/$app.png" "share/icons/hicolor/512x512/apps/$app.png" \
    "share/icons/hicolor/scalable/apps/$app.svg" share/man/man6/lifesim.6.gz share/doc/lifesim/copyright share/doc/lifesim/changelog.gz \
    share/doc/lifesim/README.md.gz; do
  [ -f "$tree/$file" ] || fail "the install has no $file"
done

# Every link of the installed README and documents to a file (or a folder
# of pictures) leads to an installed one.
doc="$tree/share/doc/lifesim"
links() { gzip -dc "$1" | grep -o '](\([^):#]*\)[)#]' | sed 's/^](//; s/.$//'; }
[ -n "$(links "$doc/README.md.gz")" ] || fail "the installed README links to no file"
for text in $(cd "$doc" && find . -name '*.md.gz' | sort); do
  for link in $(links "$doc/$text"); do
    [ -e "$(dirname "$doc/$text")/$link" ] || fail "the installed ${text#./} links to $link, which is not installed"
  done
done

# The game must not know where it was built from.
for dir in "$(cd "$source" && pwd)" "$(cd "$build" && pwd)"; do
  if grep -qF "$dir" "$tree/$bindir/lifesim"; then fail "the installed game holds the path $dir"; fi
done

mkdir "$work/elsewhere" "$work/home"
cd "$work/elsewhere"
play() {
  env -u LIFESIM_DATA_DIR -u XDG_DATA_HOME HOME="$work/home" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$@" 2>"$work/err" <<'END'
type nameText Alex
press GameManager.OnClickChooseAvatar 2
press GameManager.OnClickProceed
get GameManager.dataNew.cash
END
}
answers=$(play "$tree/$bindir/lifesim" --drive) || { cat "$work/err" >&2; fail "the moved game did not play"; }
[ "$(printf '%s\n' "$answers" | tail -n 1)" = 5 ] || fail "the moved game answered: $answers"
[ -f "$work/home/.local/share/lifesim/lifesim.db" ] || fail "the save is not under HOME/.local/share/lifesim"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote into the working folder: $(ls -A)"

play "$tree/$bindir/lifesim" --drive --store "$work/shot.db" --screenshot "$work/shot.png" >/dev/null ||
  { cat "$work/err" >&2; fail "the moved game could not draw a screenshot"; }
[ "$(head -c 4 "$work/shot.png" | tail -c 3)" = PNG ] || fail "the screenshot is not a PNG"

# A copy of the program elsewhere, pointed at the data by LIFESIM_DATA_DIR.
mkdir "$work/loose"
cp "$tree/$bindir/lifesim" "$work/loose/"
answers=$(play env LIFESIM_DATA_DIR="$tree/share/lifesim" "$work/loose/lifesim" --drive --store "$work/b.db") ||
  { cat "$work/err" >&2; fail "LIFESIM_DATA_DIR was not followed"; }
set +e
play "$work/loose/lifesim" --drive --store "$work/c.db" >/dev/null
status=$?
set -e
[ "$status" = 1 ] || fail "a program with no data beside it exited with $status, not 1"
grep -q LIFESIM_DATA_DIR "$work/err" || fail "no word of LIFESIM_DATA_DIR when no data is found: $(cat "$work/err")"

# An incomplete data folder is named, with the missing file.
rm "$tree/share/lifesim/assets/tick.png"
set +e
play "$tree/$bindir/lifesim" --drive --store "$work/d.db" >/dev/null
status=$?
set -e
[ "$status" = 1 ] || fail "a data folder without tick.png gave exit status $status, not 1"
grep -qF "$tree/share/lifesim" "$work/err" && grep -qF "assets/tick.png" "$work/err" ||
  fail "the missing file was not named: $(cat "$work/err")"
echo "the installed tree plays from $tree"
