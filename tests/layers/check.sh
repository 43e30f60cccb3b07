#!/bin/sh
# The game's layers, checked on the source tree: a file of a lower layer
# includes no header of a layer above it or beside it, and no SDL or SQLite
# header; the platform's interfaces (the files of platform/ itself) include
# none of the backends in the folders below it; and no two tracked files
# differ only by letter case, which would break a checkout on a
# case-insensitive file system.
#   sh tests/layers/check.sh SOURCE_DIR
set -u
root=${1:?usage: check.sh SOURCE_DIR}
cd "$root" || exit 2

# Each layer, then the folders of the game it may include from besides its own.
layers='
platform
core platform
game platform core
screens platform core game
shell platform core game
services platform core game
'
folders=$(printf '%s\n' "$layers" | awk 'NF { print $1 }')
projectFolders=$(ls -d */ | tr -d /)

includes=$(for folder in $folders; do
  grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$folder"/*.h "$folder"/*.cpp 2>/dev/null
done)

wrong=$(printf '%s\n' "$includes" | awk -v layers="$layers" -v project="$projectFolders" '
  BEGIN {
    n = split(layers, rows, "\n")
    for (i = 1; i <= n; ++i) {
      if (split(rows[i], words, " ") == 0) continue
      allowed[words[1]] = " " rows[i] " "
    }
    m = split(project, names, "\n")
    for (i = 1; i <= m; ++i) isProject[names[i]] = 1
  }
  NF {
    split($0, parts, ":")
    file = parts[1]; line = parts[2]
    layer = file; sub(/\/.*/, "", layer)
    header = $0; sub(/^[^<"]*[<"]/, "", header); sub(/[>"].*$/, "", header)
    base = header; sub(/^.*\//, "", base)
    if (base ~ /^SDL/ || base ~ /^sqlite3/) {
      print file ":" line ": includes " header ": SDL and SQLite belong to the backends"
      next
    }
    if (layer == "platform" && file ~ /^platform\/[^\/]*$/ && header ~ /^platform\/[^\/]+\//) {
      print file ":" line ": includes " header ": the platform'"'"'s interfaces include no backend"
      next
    }
    top = header; sub(/\/.*/, "", top)
    if (top == header || !(top in isProject)) next
    if (index(allowed[layer], " " top " ") == 0) {
      list = allowed[layer]; gsub(/^ +| +$/, "", list); gsub(/ +/, ", ", list)
      print file ":" line ": includes " header ": " layer "/ may include only from " list
    }
  }')

# Tracked files when this is a git checkout, every file otherwise.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files)
else
  files=$(find . -type f ! -path './.git/*' | sed 's|^\./||')
fi
clashes=$(printf '%s\n' "$files" | awk '{ key = tolower($0); if (key in seen) print seen[key] " and " $0 " differ only by letter case"; else seen[key] = $0 }')

status=0
if [ -n "$wrong" ]; then
  printf '%s\n' "$wrong"
  status=1
fi
if [ -n "$clashes" ]; then
  printf '%s\n' "$clashes"
  status=1
fi
[ $status -eq 0 ] && echo "every layer includes only from below it; no file names differ only by case"
exit $status
