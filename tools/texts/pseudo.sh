#!/bin/sh
# Makes the pseudo-language's catalogue from the template: every text 40%
# longer and accented (lifesim_texts pseudo), two plural forms as in English.
#   sh tools/texts/pseudo.sh TEMPLATE.pot LIFESIM_TEXTS OUT.po
set -eu
pot=$1 tool=$2 out=$3
msgen "$pot" |
  sed -e 's/^"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n"/"Plural-Forms: nplurals=2; plural=(n != 1);\\n"/' \
      -e 's/^"Language: \\n"/"Language: pseudo\\n"/' \
      -e 's/^"PO-Revision-Date: .*/"PO-Revision-Date: 2027-01-01 00:00+0000\\n"/' \
      -e 's/^"Last-Translator: .*/"Last-Translator: lifesim_texts\\n"/' \
      -e 's/^"Language-Team: .*/"Language-Team: none\\n"/' |
  msgfilter --keep-header -i - -o "$out" "$tool" pseudo
