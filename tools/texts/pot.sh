#!/bin/sh
# Writes the catalogue template: every text the code looks up (xgettext
# reads the keywords of platform/words.h) and every text of the content
# files (lifesim_texts), without the date it was made, so that the template
# checked in can be compared with one made from the sources.
#   sh tools/texts/pot.sh SOURCE_DIR LIFESIM_TEXTS OUT.pot
set -eu
src=$1 tool=$2 out=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$src"
find app cli core game platform screens services shell -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > "$tmp/files"
xgettext --language=C++ --from-code=UTF-8 -k --keyword=Tr --keyword=TrC:1c,2 --keyword=TrN:1,2 --keyword=N_ --keyword=NN_:1,2 \
  --add-comments=TRANSLATORS: --add-location=file --package-name=lifesim --msgid-bugs-address=maintainers@lifesim.example.org \
  --files-from="$tmp/files" --output="$tmp/code.pot"
{
  cat "$tmp/code.pot"
  "$tool" content content
} | sed -e '/^"POT-Creation-Date:/d' -e 's/^"Content-Type: text\/plain; charset=CHARSET\\n"/"Content-Type: text\/plain; charset=UTF-8\\n"/' \
  > "$tmp/all.pot"
msgcat --use-first --add-location=file -o "$out" "$tmp/all.pot"
