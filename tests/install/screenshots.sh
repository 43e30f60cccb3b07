#!/bin/sh
# The metainfo's screenshots are pictures of docs/screens/, every one under
# the one configured address:
#   screenshots.sh METAINFO BASE_URL SOURCE_DIR
set -eu
metainfo=$1 base=$2 source=$3
images=$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo")
[ -n "$images" ] || { echo "FAIL: $metainfo has no screenshot" >&2; exit 1; }
for image in $images; do
  case "$image" in
    "$base"*) ;;
    *) echo "FAIL: the screenshot $image is not under $base" >&2; exit 1 ;;
  esac
  name=${image#"$base"}
  [ -f "$source/docs/screens/$name" ] || { echo "FAIL: the screenshot $name is not in docs/screens/" >&2; exit 1; }
done
echo "every screenshot is a picture of docs/screens/ under $base"
