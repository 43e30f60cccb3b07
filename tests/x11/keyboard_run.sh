#!/bin/sh
# One real keyboard run in the real window, under a virtual X server: the
# keys a player presses (sent by xdotool) create a character and work office
# job 1, and the store must then hold the name and the cash. Skipped (exit
# 77) when Xvfb or xdotool is not installed. With a language, the window is
# started in it as a player's desktop would ask for it (LANGUAGE): the same
# keys must play the same life whatever the words on the buttons.
#   keyboard_run.sh LIFESIM CONTENT_DIR [LANGUAGE]
set -u
lifesim=$1
content=$2
language=${3:-}
for tool in Xvfb xdotool sqlite3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
# shellcheck source=SCRIPTDIR/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
# Within a few seconds, or never: a loop that asks again until a deadline.
eventually() {
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ "$tries" -ge 200 ] && return 1
    sleep 0.1
  done
}

start_xvfb 800x1100x24
if [ -n "$language" ]; then
  set -- env -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 LANGUAGE="$language"
else
  set -- env
fi
"$@" SDL_AUDIODRIVER=dummy "$lifesim" --store "$work/store.db" --content "$content" 2>"$work/game.log" &
game=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game" | head -n 1)
[ -n "$window" ] || fail "the window did not appear: $(cat "$work/game.log")"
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
kill -TERM "$game"
eventually test ! -d "/proc/$game" || fail "the game did not close"
wait "$game" || fail "the game did not exit 0: $(cat "$work/game.log")"
game=""
pref() { sqlite3 "$work/store.db" "select value from prefs where key = '$1'"; }
[ "$(pref Avatar)" = 2 ] || fail "the stored portrait is '$(pref Avatar)', not 2: $(cat "$work/game.log")"
[ "$(pref Name)" = "Kenji" ] || fail "the stored name is '$(pref Name)', not Kenji"
[ "$(pref Cash)" = 6 ] || fail "the cash after job 1 is '$(pref Cash)', not 6"
echo "a keyboard created Kenji and worked office job 1${language:+ in $language}"
