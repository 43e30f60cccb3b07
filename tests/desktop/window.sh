#!/bin/sh
# The window as the desktop sees it: on a virtual X display it carries the
# application id as its class, so that the desktop matches it to the
# desktop entry and icon, and it closes cleanly when asked to. Without any
# display the game says so and exits 1 instead of running unseen. SIGHUP
# closes it as SIGTERM does.
#   window.sh LIFESIM APP_ID
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
lifesim=$1 app=$2
# shellcheck source=SCRIPTDIR/../x11/xvfb.sh
. "$(dirname "$0")/../x11/xvfb.sh"

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$lifesim" --store "$work/none.db" 2>"$work/err"
status=$?
[ "$status" = 1 ] || fail "with no display the game exited with $status, not 1"
grep -q "no display" "$work/err" && grep -q -- "--drive" "$work/err" || fail "no word of the missing display: $(cat "$work/err")"
[ ! -e "$work/none.db" ] || fail "the game made a save with no display to play on"

# A display that is named but cannot be reached is told as such, not as none.
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9999 "$lifesim" --store "$work/none.db" 2>"$work/err"
status=$?
[ "$status" = 1 ] || fail "with an unreachable display the game exited with $status, not 1"
grep -q "cannot connect to the display (DISPLAY=:9999)" "$work/err" || fail "the unreachable display is not named: $(cat "$work/err")"
[ ! -e "$work/none.db" ] || fail "the game made a save with no display it could reach"

command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing: skipped"; exit 77; }
start_xvfb 640x1000x24

env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy HOME="$work" "$lifesim" --store "$work/game.db" \
  2>"$work/err" &
game=$!
timeout 20 xdotool search --sync --classname "$app" >/dev/null || fail "no window with the instance name $app"
xdotool search --class "$app" >/dev/null || fail "no window of the class $app"
kill -TERM "$game"
wait "$game"
status=$?
game=""
[ "$status" = 0 ] || fail "the window did not close cleanly when asked (exit $status): $(cat "$work/err")"

# A closed terminal's SIGHUP closes it as SIGTERM does: exit 0, the journal folded into the save.
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy HOME="$work" "$lifesim" --store "$work/hup.db" \
  2>"$work/err" &
game=$!
timeout 20 xdotool search --sync --onlyvisible --pid "$game" >/dev/null || fail "no window for the hangup"
[ -e "$work/hup.db-wal" ] || fail "the running game has no journal beside its save"
kill -HUP "$game"
wait "$game"
status=$?
game=""
[ "$status" = 0 ] || fail "the window did not close cleanly on SIGHUP (exit $status): $(cat "$work/err")"
[ ! -e "$work/hup.db-wal" ] || fail "the journal was not folded in on SIGHUP"
echo "the window is of the class $app and closes cleanly on SIGTERM and SIGHUP"
