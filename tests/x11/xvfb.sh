# shellcheck shell=sh
# What the tests that open the window on a virtual X display share, sourced
# (. .../x11/xvfb.sh) at their start:
#   $work         a folder of the test's own, removed when the test ends
#   $game         the game's process while one runs, ended with the test
#   $others       the test's other processes (a list), ended with it too
#   fail TEXT     says what failed and ends the test (exit 1)
#   start_xvfb SCREEN [OPTION...]
#                 an X server on a free display, its screen 0 of SCREEN
#                 (WIDTHxHEIGHTxDEPTH); DISPLAY names it
#   stop_xvfb     ends that server
work=$(mktemp -d)
server=""
game=""
others=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  for pid in $others; do kill "$pid" 2>/dev/null; done
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Xvfb picks a free display itself and writes its number.
start_xvfb() {
  screen=$1
  shift
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$screen" "$@" -nolisten tcp 3>"$work/display" 2>/dev/null &
  server=$!
  timeout 20 sh -c "until [ -s '$work/display' ]; do sleep 0.05; done" || fail "Xvfb did not start"
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
}

stop_xvfb() {
  kill "$server"
  wait "$server" 2>/dev/null
  server=""
}
