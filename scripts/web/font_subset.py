#!/usr/bin/python3
"""The web build's font: the desktop's font cut down to the letters the game can show.

Those are the string table's letters (assets/lang.txt), the letters the game's own sources
write (names, signs), and every letter a typed slime name may hold (the ranges of
game/creation/SlimeName.cpp, read from there so the two never disagree). Nothing else of the
font travels with the page.

    font_subset.py SOURCE_ROOT FONT OUT

Runs with Debian's python3 (fonttools, package fonttools).
"""
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def name_ranges(root):
    text = (root / "game/creation/SlimeName.cpp").read_text(encoding="utf-8")
    table = re.search(r"kAllowed\[\]\s*=\s*\{(.*?)\n\};", text, re.S)
    if not table:
        sys.exit("font_subset: no kAllowed table in game/creation/SlimeName.cpp")
    ranges = [(int(a, 16), int(b, 16)) for a, b in re.findall(r"\{0x([0-9A-Fa-f]+),\s*0x([0-9A-Fa-f]+)\}", table.group(1))]
    if not ranges:
        sys.exit("font_subset: the kAllowed table of game/creation/SlimeName.cpp has no ranges")
    return ranges


def letters(root):
    wanted = set(chr(c) for c in range(0x20, 0x7F))
    wanted |= set((root / "assets/lang.txt").read_text(encoding="utf-8"))
    for folder in ("engine", "game", "scenes", "app"):
        for path in (root / folder).rglob("*"):
            if path.suffix in (".cpp", ".h"):
                text = path.read_text(encoding="utf-8")
                wanted |= {c for c in text if ord(c) > 0x7F}
                # Letters written as their UTF-8 bytes ("\xC3\x97") or as \u escapes.
                for run in re.findall(r"(?:\\x[0-9A-Fa-f]{2})+", text):
                    wanted |= set(bytes(int(b, 16) for b in re.findall(r"[0-9A-Fa-f]{2}", run)).decode("utf-8", "ignore"))
                wanted |= {chr(int(h, 16)) for h in re.findall(r"\\[uU]([0-9A-Fa-f]{4,8})", text)}
    for first, last in name_ranges(root):
        wanted |= {chr(c) for c in range(first, last + 1)}
    return {c for c in wanted if (c.isprintable() or c == " ") and c != "\ufeff"}


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    root, font, out = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    wanted = letters(root)
    options = subset.Options()
    options.font_number = 0          # the first face of the collection, as the desktop reads
    options.hinting = False          # the game draws text at its own sizes, smoothed
    options.layout_features = []     # SDL_ttf draws without shaping
    options.name_IDs = ["*"]         # keep the font's names and licence
    options.notdef_outline = True
    with TTFont(font, fontNumber=0, lazy=True) as source:
        cmap = source.getBestCmap()
    missing = sorted(c for c in wanted if ord(c) not in cmap and ord(c) > 0x7F)
    face = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in wanted])
    subsetter.subset(face)
    subset.save_font(face, out, options)
    kept = len(wanted) - len(missing)
    print(f"font_subset: {kept} letters kept in {out} ({pathlib.Path(out).stat().st_size} bytes); "
          f"{len(missing)} wanted letters the font does not have")


if __name__ == "__main__":
    main()
