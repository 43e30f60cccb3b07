#!/bin/sh
# The project's shell scripts pass shellcheck, its warnings and errors:
# every *.sh and every file without a suffix that starts as a shell script
# (.ci/run, debian/tests/game-tests), outside the build folders.
#   tests/scripts/shellcheck.sh SOURCE_DIR SHELLCHECK
set -eu
cd "$1"
shellcheck=$2
list=$(mktemp)
trap 'rm -f "$list"' EXIT
find . -type d \( -name 'build*' -o -name node_modules -o -name .git -o -path ./fuzz/corpus \) -prune -o -type f -print |
  while read -r file; do
    case "${file##*/}" in
      *.sh) echo "$file" ;;
      *.*) ;;
      *) head -n 1 "$file" | grep -q '^#! */bin/\(ba\)\{0,1\}sh' && echo "$file" ;;
    esac
  done | sort >"$list"
[ -s "$list" ] || { echo "no shell scripts found in $1" >&2; exit 1; }
# -x follows the scripts they source, where a directive says where it lies.
# shellcheck disable=SC2046 # one word a script: the project's paths have no spaces
"$shellcheck" -x --severity=warning $(cat "$list")
echo "$(wc -l <"$list") scripts pass shellcheck"
