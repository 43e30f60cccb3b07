#!/bin/sh
# The language in the real window, under a virtual X server, played with
# the keys a player presses (sent by xdotool):
# - on an English desktop, the settings screen's language button pressed
#   twice (English, then Deutsch) turns the window German at once, and the
#   keys stay on that button;
# - the choice is kept in the save: a restart opens the window in German,
#   and it survives a death and the new life after it;
# - with nothing chosen, LANGUAGE=de and LANGUAGE=es open it in that language.
# Each picture the window shows (import) is held against the same screen
# drawn by the headless driver in English, German and Spanish: it must be
# nearest, by far, to the language it should be in.
#   language_window.sh LIFESIM
# Exit 77 (skipped) when Xvfb, xdotool, import, compare or sqlite3 is missing.
set -u
lifesim=$1
for tool in Xvfb xdotool import compare sqlite3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
# shellcheck source=SCRIPTDIR/xvfb.sh
. "$(dirname "$0")/xvfb.sh"

# The window on a save, on an English desktop or one whose LANGUAGE is given:
#   play STORE [LANGUAGE]
play() {
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 ${2:+LANGUAGE=$2} \
    SDL_AUDIODRIVER=dummy HOME="$work" "$lifesim" --store "$1" 2>"$work/game.log" &
  game=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game" | head -n 1)
  [ -n "$window" ] || fail "the window did not appear: $(cat "$work/game.log")"
  # Without a window manager the keyboard goes where X puts the focus.
  xdotool windowfocus --sync "$window" || fail "the window cannot take the keyboard focus"
}
# Closes the window as a player does; every press was saved as it ran.
close() {
  kill -TERM "$game"
  wait "$game" || fail "the window did not close cleanly: $(cat "$work/game.log")"
  game=""
}
press() { xdotool key --delay 40 "$@"; }
pref() { sqlite3 "$1" "select value from prefs where key = '$2'"; }

# The screens as the driver draws them for a player, in each language:
#   reference NAME STORE|- COMMANDS  writes $work/NAME-<lang>.png from each
# "screenshot NAME" among the commands, on a copy of STORE (- for a new one).
reference() {
  name=$1 from=$2 commands=$3
  for lang in en de es; do
    rm -f "$work/ref.db"*
    [ "$from" = - ] || cp "$from" "$work/ref.db"
    option=""
    [ "$lang" = en ] || option="--language $lang"
    # shellcheck disable=SC2086 # the option is one word pair or none
    printf '%s\n' "$commands" | sed "s#^screenshot \(.*\)#screenshot $work/\1-$lang.png#" |
      "$lifesim" --drive --player $option --store "$work/ref.db" >"$work/ref.out" 2>&1
    ! grep -q '"error"' "$work/ref.out" || fail "the driver could not draw $name in $lang: $(grep '"error"' "$work/ref.out")"
  done
}
# How many pixels of two pictures differ.
differ() { compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
# The language whose picture of NAME the window's picture is nearest to,
# when the next nearest differs at least twice as much; "none" else.
nearest() {
  shot=$1 name=$2
  best="" first="" second=""
  for lang in en de es; do
    d=$(differ "$shot" "$work/$name-$lang.png")
    if [ -z "$first" ] || [ "$d" -lt "$first" ]; then
      second=$first best=$lang first=$d
    elif [ -z "$second" ] || [ "$d" -lt "$second" ]; then
      second=$d
    fi
  done
  if [ $((first * 2)) -le "$second" ]; then echo "$best"; else echo none; fi
}
# Waits, a few seconds at most, for the window to show NAME in LANG.
shows() {
  name=$1 lang=$2 tries=0
  while :; do
    import -window "$window" "$work/shot.png" 2>/dev/null && [ "$(nearest "$work/shot.png" "$name")" = "$lang" ] && return 0
    tries=$((tries + 1))
    [ "$tries" -ge 50 ] && break
    sleep 0.1
  done
  cp "$work/shot.png" "${TMPDIR:-/tmp}/language_window-$name.png" 2>/dev/null
  fail "the window does not show $name in $lang (nearest: $(nearest "$work/shot.png" "$name"); its picture is in ${TMPDIR:-/tmp}/language_window-$name.png)"
}

start_xvfb 800x1100x24

# The same keys as the driver names them.
driver_keys() { for key in "$@"; do echo "key $key"; done | tr '[:upper:]' '[:lower:]'; }

# A player creates Kenji, reads the tutorial, goes to the settings screen
# and presses the language button twice: English, then Deutsch.
to_language="Return Return space Return Down Down Down Down Down Right Right Right Right Return Down Down Right Return Return"
# shellcheck disable=SC2086 # a list of keys
reference settings - "$(driver_keys Right Return)
type nameText Kenji
$(driver_keys $to_language)
screenshot settings"
play "$work/life.db"
press Right Return
xdotool type --delay 40 Kenji
# shellcheck disable=SC2086 # a list of keys
press $to_language
shows settings de
close
[ "$(pref "$work/life.db" Language)" = de ] || fail "the choice stored is '$(pref "$work/life.db" Language)', not de"

# A restart on the English desktop opens the life in German; with 1 health
# left, office job 1 ends it, and the death panel's first button starts a new one.
sqlite3 "$work/life.db" "update prefs set value = 1 where key = 'Health'"
to_job="Down Down Down Down Down Left Left Left Left Left Right Return Return Return"
# shellcheck disable=SC2086 # a list of keys
reference main "$work/life.db" "screenshot main
$(driver_keys $to_job)
screenshot death
key return
screenshot creation"
play "$work/life.db"
shows main de
# shellcheck disable=SC2086 # a list of keys
press $to_job
shows death de
press Return
shows creation de
close
[ "$(pref "$work/life.db" Language)" = de ] || fail "after a death the choice stored is '$(pref "$work/life.db" Language)', not de"
[ "$(pref "$work/life.db" Name)" = "" ] || fail "the life did not end: the store still names '$(pref "$work/life.db" Name)'"

# With nothing chosen, the desktop's language.
reference first - "screenshot first"
for lang in de es; do
  play "$work/new-$lang.db" "$lang"
  shows first "$lang"
  close
done
echo "the window turned German when chosen, stayed so over a restart and a death, and followed LANGUAGE=de and =es"
