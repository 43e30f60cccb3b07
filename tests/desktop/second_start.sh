#!/bin/sh
# A second start of the game, on a virtual X display:
# - while a window plays the same save, it brings that window to the front
#   (above another game's window) and exits 0 with a line saying so;
# - while a headless game holds the save, started with standard error not a
#   terminal (as from the desktop's menu), it shows why in a message box,
#   with the same words as on standard error, and exits 1 once the box is
#   closed; from a terminal it only says it, and exits at once.
#   second_start.sh LIFESIM
# Exit 77 (skipped) when Xvfb, xdotool, xwininfo or zenity (which draws
# SDL's message box on this system) is missing.
set -u
lifesim=$1
for tool in Xvfb xdotool xwininfo zenity script; do
  command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done
# shellcheck source=SCRIPTDIR/../x11/xvfb.sh
. "$(dirname "$0")/../x11/xvfb.sh"

start_xvfb 800x1000x24
# How the window is started (mktemp's folder has no space in it).
run="env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy HOME=$work $lifesim"
# The windows on the display from the top down (xwininfo lists the root's children so).
stacking() { xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'; }
hex() { printf '0x%x\n' "$1"; }
first_of() { stacking | grep -n -x -e "$1" -e "$2" | head -n 1 | cut -d: -f2; }

$run --store "$work/a.db" 2>"$work/a.err" &
a=$!
others="$others $a"
win_a=$(hex "$(timeout 20 xdotool search --sync --onlyvisible --pid "$a" | head -n 1)")
$run --store "$work/b.db" 2>"$work/b.err" &
b=$!
others="$others $b"
win_b=$(hex "$(timeout 20 xdotool search --sync --onlyvisible --pid "$b" | head -n 1)")
[ "$(first_of "$win_a" "$win_b")" = "$win_b" ] || fail "the game started last is not on top: $(stacking)"

$run --store "$work/a.db" >"$work/second.out" 2>"$work/second.err"
status=$?
[ "$status" = 0 ] || fail "a second start of a running game exited $status: $(cat "$work/second.err")"
grep -q "already running with the save $work/a.db: its window was brought to the front" "$work/second.out" ||
  fail "the second start did not say it raised the window: $(cat "$work/second.out" "$work/second.err")"
timeout 20 sh -c "until [ \"\$(xwininfo -root -children | grep -o -e '$win_a' -e '$win_b' | head -n 1)\" = '$win_a' ]; do
  sleep 0.05; done" || fail "the running game's window was not raised: $(stacking)"
[ -p "$work/a.db-raise" ] || fail "no raise pipe beside the running game's save"
kill "$a"
wait "$a"
[ ! -e "$work/a.db-raise" ] || fail "the closed game left its raise pipe behind"

# A headless game holds the save d.db while its standard input stays open.
mkfifo "$work/in"
"$lifesim" --drive --store "$work/d.db" <"$work/in" >"$work/drive.out" 2>&1 &
others="$others $!"
exec 4>"$work/in"
echo "get GameManager.dataNew.cash" >&4
# Its first answer comes once it holds the save.
timeout 20 sh -c "until [ -s '$work/drive.out' ]; do sleep 0.05; done" || fail "the headless game did not answer"

$run --store "$work/d.db" >"$work/box.out" 2>"$work/box.err" &
c=$!
others="$others $c"
timeout 20 sh -c "until pgrep -P $c -x zenity >/dev/null; do sleep 0.05; done" ||
  fail "no message box came up: $(cat "$work/box.err")"
box=$(pgrep -P "$c" -x zenity)
# SDL hands the box's title and text to zenity on its command line.
cp "/proc/$box/cmdline" "$work/box.args"
arg() { sed -z -n "/^--$1\$/{n;p;}" "$work/box.args" | tr '\0\n' '  '; }
title=$(arg title | sed "s/ $//")
shown=$(arg text)
[ "$title" = "lifesim cannot start" ] || fail "the box is titled \"$title\""
timeout 20 xdotool search --sync --onlyvisible --name "lifesim cannot start" >/dev/null || fail "the box is not on the display"
said=$(sed 's/^lifesim: //' "$work/box.err")
# The same words, however the box and the terminal break and space them.
words() { printf '%s' "$1" | tr -s '[:space:]' ' ' | sed 's/^ //; s/ $//'; }
[ "$(words "$shown")" = "$(words "$said")" ] || fail "the box says \"$shown\", standard error \"$said\""
echo "$said" | grep -q "another running game is using it" || fail "the error does not say the save is in use: $said"
kill -0 "$c" 2>/dev/null || fail "the game did not wait for the box to be closed"
kill "$box"
wait "$c"
status=$?
[ "$status" = 1 ] || fail "after its message box the game exited $status, not 1"

# From a terminal the line is enough: no box, and the game ends at once.
SHELL=/bin/sh timeout 20 script -qec "$run --store $work/d.db" /dev/null >"$work/tty.out" </dev/null
status=$?
[ "$status" = 1 ] || fail "started from a terminal the game exited $status, not 1: $(cat "$work/tty.out")"
grep -q "another running game is using it" "$work/tty.out" || fail "nothing said on the terminal: $(cat "$work/tty.out")"
echo "a second start raises the running window, and says why it cannot start in a box when no terminal reads it"
