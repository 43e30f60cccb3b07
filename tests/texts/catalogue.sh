#!/bin/sh
# The catalogues against the sources: po/lifesim.pot holds exactly the texts
# the code and the content files have today, and every po/<lang>.po
# translates each of them, fuzzy or missing none, with the same placeholders,
# and is kept as `make pot` writes it (merging the template changes nothing).
#   sh tests/texts/catalogue.sh SOURCE_DIR LIFESIM_TEXTS WORK_DIR
set -u
src=$1 tool=$2 work=$3
mkdir -p "$work"
status=0
if ! sh "$src/tools/texts/pot.sh" "$src" "$tool" "$work/lifesim.pot"; then
  echo "cannot make the catalogue template from the sources" >&2
  exit 1
fi
if ! diff -u "$src/po/lifesim.pot" "$work/lifesim.pot" >&2; then
  echo "po/lifesim.pot is out of date with the texts of the code and the content:" >&2
  echo "run 'make pot', translate what it marks new or fuzzy in po/*.po, and commit them" >&2
  status=1
fi
for po in "$src"/po/*.po; do
  lang=$(basename "$po" .po)
  # Placeholders, plural forms and line breaks at either end must match the English.
  if ! msgfmt --check -o /dev/null "$po"; then
    echo "po/$lang.po breaks a placeholder or the catalogue format" >&2
    status=1
  fi
  # A text untranslated or fuzzy counts as missing.
  if ! msgcmp "$po" "$src/po/lifesim.pot"; then
    echo "po/$lang.po misses texts of po/lifesim.pot: translate them" >&2
    status=1
  fi
  cp "$po" "$work/$lang.po"
  if ! sh "$src/tools/texts/merge.sh" "$src/po/lifesim.pot" "$work/$lang.po" || ! diff -u "$po" "$work/$lang.po" >&2; then
    echo "po/$lang.po is not as 'make pot' writes it: run 'make pot' and commit what it changes" >&2
    status=1
  fi
done
exit $status
