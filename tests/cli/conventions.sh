#!/bin/sh
# The command-line conventions every program of the project keeps, as one
# table of cases:
#   conventions.sh VERSION NAME=PATH...
# Each case runs in a fresh empty folder, with standard input empty unless
# it says otherwise, and checks the exit status, which stream holds the text
# it names (or, after a "!", does not hold it), and the files left in the
# folder afterwards ("-": none).
set -f
version=$1
shift
for pair in "$@"; do
  eval "bin_${pair%%=*}=\${pair#*=}"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# program | status | stream (out, err) | text it must hold | files left | arguments [| standard input]
cases=$(cat <<'END'
lifesim|0|out|--store PATH|-|--help
lifesim|0|out|--store PATH|-|-h
lifesim|0|out|lifesim.db|-|--help
lifesim|0|out|--help-all|-|--help
lifesim|0|out|!LIFESIM_TAPS|-|--help
lifesim|0|out|!--screenshot|-|--help
lifesim|0|out|LIFESIM_DATA_DIR|-|--help-all --store=ignored.db
lifesim|0|out|LIFESIM_TAPS|-|--help-all
lifesim|0|out|--screenshot FILE|-|--help-all
lifesim|0|out|rowtext|-|--help-all
lifesim|0|out|rowtext|-|--drive --help
lifesim|0|out|--screenshot FILE|-|--drive --help
lifesim|0|out|!LIFESIM_TAPS|-|--drive --help
lifesim|0|out|lifesim VERSION|-|--version
lifesim|2|err|--no-such-option|-|--no-such-option
lifesim|2|err|-q|-|-q
lifesim|2|err|--store|-|--store
lifesim|2|err|--store|-|--store=
lifesim|2|err|--screenshot|-|--screenshot shot.png
lifesim|2|err|"stray"|-|--drive stray
lifesim|0|out|5|a.db|--drive --store=a.db|get GameManager.dataNew.cash
lifesim|0|out|5|b.db|--drive --store b.db|get GameManager.dataNew.cash
lifesim_balance|0|out|--strategy NAME|-|--help --png=chart.png
lifesim_balance|0|out|lifesim_balance VERSION|-|--version
lifesim_balance|0|out|--strategy NAME|-|-h
lifesim_balance|2|err|--no-such-option|-|--no-such-option
lifesim_balance|2|err|--days|-|--days
lifesim_balance|2|err|--days|-|--days=many
lifesim_balance|2|err|--days|-|--days 0
lifesim_balance|2|err|--strategy|-|--strategy=nobody
lifesim_balance|0|out|careful|chart.png|--days=30 --png chart.png
lifesim_assets|0|out|OUTPUT_DIR|-|--help out
lifesim_assets|0|out|lifesim_assets VERSION|-|--version
lifesim_assets|2|err|OUTPUT_DIR|-|
lifesim_assets|2|err|--no-such-option|-|--no-such-option out
lifesim_assets|2|err|"two"|-|one two
lifesim_harness|0|out|--rounds N|-|--help --out=figures.json
lifesim_harness|0|out|lifesim_harness VERSION|-|--version
lifesim_harness|2|err|--no-such-option|-|--no-such-option
lifesim_harness|2|err|--out|-|--out
lifesim_harness|2|err|--rounds|-|--rounds=lots
lifesim_harness|2|err|--life-rounds|-|--life-rounds 0
lifesim_harness|0|out||life.drive|--write-life=life.drive
END
)

n=0
printf '%s\n' "$cases" | while IFS='|' read -r program status stream text files args input; do
  n=$((n + 1))
  eval "bin=\${bin_$program}"
  [ -n "$bin" ] || continue  # a program this build leaves out
  text=$(printf '%s' "$text" | sed "s/VERSION/$version/")
  dir="$work/case$n"
  mkdir "$dir"
  # shellcheck disable=SC2086 # the arguments are words
  (cd "$dir" && printf '%s\n' "$input" | "$bin" $args >"$work/out" 2>"$work/err")
  got=$?
  left=$(cd "$dir" && ls -A | tr '\n' ' ' | sed 's/ $//')
  [ -n "$left" ] || left=-
  why=""
  [ "$got" = "$status" ] || why="exit status $got, not $status"
  case "$text" in
    "") ;;
    !*) ! grep -qF -- "${text#!}" "$work/$stream" || why="$why; std$stream holds \"${text#!}\"" ;;
    *) grep -qF -- "$text" "$work/$stream" || why="$why; std$stream lacks \"$text\"" ;;
  esac
  case "$args" in --help* | --version* | -h | *" --help") [ -s "$work/err" ] && why="$why; stderr not empty" ;; esac
  [ "$status" != 0 ] && [ -s "$work/out" ] && why="$why; stdout not empty on an error"
  [ "$left" = "$files" ] || why="$why; left \"$left\", not \"$files\""
  if [ -n "$why" ]; then
    echo "FAIL: $program $args: ${why#; }"
    sed 's/^/  out: /' "$work/out" | head -5
    sed 's/^/  err: /' "$work/err" | head -5
    echo fail >>"$work/failed"
  else
    echo "ok: $program $args"
  fi
done
[ ! -f "$work/failed" ]
