#!/usr/bin/env python3
"""The fonts that come with the page, cut down to what the game needs.

    python3 web/fonts.py SOURCE_DIR OUT_DIR

DejaVu Sans and DejaVu Sans Bold keep the Latin scripts, punctuation and
symbols, and every character of the game's content files and catalogues;
DejaVuSans-Other.ttf holds the rest of DejaVu Sans's characters (Greek,
Cyrillic, Hebrew, Arabic and more), for names typed in other scripts.
"""
import glob
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

DEJAVU = "/usr/share/fonts/truetype/dejavu"
# Latin with its accents, punctuation, currency, letter-like signs, arrows
# and the shapes the game draws with.
LATIN = [(0x20, 0x7E), (0xA0, 0x24F), (0x250, 0x2FF), (0x300, 0x36F), (0x1E00, 0x1EFF), (0x2000, 0x206F),
         (0x20A0, 0x20CF), (0x2100, 0x214F), (0x2190, 0x21FF), (0x2500, 0x25FF), (0x2600, 0x26FF),
         (0xFB00, 0xFB06), (0xFFFD, 0xFFFD)]


def game_characters(source):
    chars = set()
    for pattern in ("content/*.json", "po/*.po", "po/*.pot"):
        for path in glob.glob(os.path.join(source, pattern)):
            with open(path, encoding="utf-8") as f:
                chars.update(ord(c) for c in f.read() if ord(c) >= 0x20)
    return chars


def cut(font_file, unicodes, out_file):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    options.hinting = True
    font = TTFont(font_file)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(unicodes))
    subsetter.subset(font)
    font.save(out_file)


def main():
    source, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    latin = set()
    for low, high in LATIN:
        latin.update(range(low, high + 1))
    wanted = latin | game_characters(source)
    regular = os.path.join(DEJAVU, "DejaVuSans.ttf")
    every = set(TTFont(regular).getBestCmap().keys())
    cut(regular, wanted & every, os.path.join(out, "DejaVuSans.ttf"))
    bold = os.path.join(DEJAVU, "DejaVuSans-Bold.ttf")
    cut(bold, wanted & set(TTFont(bold).getBestCmap().keys()), os.path.join(out, "DejaVuSans-Bold.ttf"))
    cut(regular, every - wanted, os.path.join(out, "DejaVuSans-Other.ttf"))
    for name in sorted(os.listdir(out)):
        print("web fonts: %s %d KiB" % (name, os.path.getsize(os.path.join(out, name)) // 1024))


if __name__ == "__main__":
    main()
