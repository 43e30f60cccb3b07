#!/bin/sh
# One real keyboard run in the real window, under a virtual X server: the
# keys a player presses (sent by xdotool) create a character and work office
# job 1, and the store must then hold the name and the cash. Skipped (exit
# 77) when Xvfb or xdotool is not installed.
#   keyboard_run.sh LIFESIM CONTENT_DIR
set -u
game=$1
content=$2
for tool in Xvfb xdotool sqlite3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
dir=$(mktemp -d)
xvfb=""
pid=""
finish() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap finish EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}
# Within a few seconds, or never: a loop that asks again until a deadline.
eventually() {
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ "$tries" -ge 200 ] && return 1
    sleep 0.1
  done
}

# The server picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 800x1100x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
eventually test -s "$dir/display" || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
DISPLAY=":$(cat "$dir/display")"
export DISPLAY
SDL_AUDIODRIVER=dummy "$game" --store "$dir/store.db" --content "$content" 2>"$dir/game.log" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
[ -n "$window" ] || fail "the window did not appear: $(cat "$dir/game.log")"
# Without a window manager the keyboard goes where X puts the focus.
xdotool windowfocus --sync "$window" || fail "the window cannot take the keyboard focus"

press() { xdotool key --delay 40 "$@"; }
# Right: the second portrait; Return chooses it, and the focus goes on to the name field.
press Right Return
xdotool type --delay 40 "Kenji"
# Return in the name field starts the life; three pages of the tutorial.
press Return Return space Return
# Down to the bottom bar (more presses than there are rows keep it there),
# left to its first tab, Main, and right to Jobs; then office jobs and job 1.
press Down Down Down Down Down Left Left Left Left Left Right Return Return Return

# The game holds its store while it runs: it is closed as a player closes
# it (every press was saved as it ran), and the store is read after.
kill -TERM "$pid"
eventually test ! -d "/proc/$pid" || fail "the game did not close"
wait "$pid" || fail "the game did not exit 0: $(cat "$dir/game.log")"
pid=""
pref() { sqlite3 "$dir/store.db" "select value from prefs where key = '$1'"; }
[ "$(pref Avatar)" = 2 ] || fail "the stored portrait is '$(pref Avatar)', not 2: $(cat "$dir/game.log")"
[ "$(pref Name)" = "Kenji" ] || fail "the stored name is '$(pref Name)', not Kenji"
[ "$(pref Cash)" = 6 ] || fail "the cash after job 1 is '$(pref Cash)', not 6"
echo "a keyboard created Kenji and worked office job 1"
