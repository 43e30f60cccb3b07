#!/bin/sh
# Merges the catalogue template into each catalogue, written in the style
# they are kept in: a text on one line however long (no wrapping, so that a
# changed word shows as one changed line), and the English a fuzzy text was
# translated from kept beside it. A catalogue is written whole every time
# (msgmerge --update would keep a file whose texts are unchanged, whatever
# its layout), and left untouched when that comes to the same bytes.
#   sh tools/texts/merge.sh TEMPLATE.pot CATALOGUE.po...
set -eu
pot=$1
shift
for po in "$@"; do
  msgmerge --quiet --previous --no-wrap --output-file="$po.merged" "$po" "$pot"
  if cmp -s "$po" "$po.merged"; then rm "$po.merged"; else mv "$po.merged" "$po"; fi
done
