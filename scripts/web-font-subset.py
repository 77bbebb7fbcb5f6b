#!/usr/bin/env python3
"""Writes beside each font of a game folder a subset of it, NAME.subset: the
glyphs of every character the game's own texts use (the story's scripts and
translations, the engine's messages), of printable ASCII and Latin-1, of
general punctuation, of the kana and of the full-width forms. The game draws
with the subsets first and opens a whole font only for a character that no
subset has, so a web page's first download carries a few hundred kilobytes
of font where the whole fonts are several megabytes.

The subsets keep the fonts' glyph outlines, hinting, metrics and names as
they are (nothing recalculated): a character is drawn the same by a subset
as by its whole font.

    web-font-subset.py GAME_FOLDER [SOURCE...]
    web-font-subset.py --characters SOURCE...

A SOURCE is a folder of the engine's code (the characters beyond ASCII in its
.cpp and .h files) or a text file (all its characters), such as the one
--characters prints: the engine's characters, kept beside the engine's web
files for pages made where its code is not.
"""
import pathlib
import sys

RANGES = [
    (0x20, 0x7E),      # ASCII
    (0xA0, 0xFF),      # Latin-1
    (0x2000, 0x206F),  # general punctuation
    (0x3000, 0x30FF),  # CJK symbols, hiragana, katakana
    (0xFF00, 0xFFEF),  # full-width and half-width forms
]
TEXT_SUFFIXES = {".txt", ".ini", ".cfg", ".csv", ".md"}
SOURCE_SUFFIXES = {".cpp", ".h", ".inc"}
MAX_FILE_BYTES = 16 << 20


def text_of(path):
    data = path.read_bytes()[:MAX_FILE_BYTES]
    for encoding in ("utf-8", "cp932"):
        try:
            return data.decode(encoding)
        except UnicodeDecodeError:
            pass
    return data.decode("utf-8", errors="ignore")


def source_characters(sources):
    chars = set()
    for source in sources:
        if source.is_file():
            chars.update(ord(c) for c in text_of(source))
            continue
        for path in sorted(source.rglob("*")):
            if path.is_file() and path.suffix.lower() in SOURCE_SUFFIXES:
                chars.update(ord(c) for c in text_of(path) if ord(c) >= 0x80)
    return chars


def characters(game, sources):
    chars = set()
    for low, high in RANGES:
        chars.update(range(low, high + 1))
    for path in sorted((game / "resource").rglob("*")):
        if path.is_file() and path.suffix.lower() in TEXT_SUFFIXES:
            chars.update(ord(c) for c in text_of(path))
    chars.update(source_characters(sources))
    return sorted(c for c in chars if c >= 0x20 and not 0xD800 <= c <= 0xDFFF)


# Everything kept as it is: features, names, hinting, metrics, bounds.
KEPT = {
    "layout_features": ["*"], "name_IDs": ["*"], "name_languages": ["*"], "name_legacy": True,
    "notdef_outline": True, "notdef_glyph": True, "glyph_names": True, "legacy_kern": True,
    "hinting": True, "passthrough_tables": True, "recalc_bounds": False,
    "recalc_timestamp": False, "recalc_average_width": False, "recalc_max_context": False,
    "prune_unicode_ranges": False, "prune_codepage_ranges": False,
}


def options(subset):
    o = subset.Options()
    for name, value in KEPT.items():
        setattr(o, name, value)
    return o


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    if sys.argv[1] == "--characters":
        chars = source_characters([pathlib.Path(a) for a in sys.argv[2:]])
        text = "".join(chr(c) for c in sorted(chars) if c >= 0x20 and not 0xD800 <= c <= 0xDFFF)
        sys.stdout.buffer.write(text.encode("utf-8") + b"\n")
        return 0
    game = pathlib.Path(sys.argv[1])
    sources = [pathlib.Path(a) for a in sys.argv[2:]]
    # (Only the subsetting needs fontTools: Debian's python3-fonttools.)
    from fontTools import subset
    chars = characters(game, sources)
    fonts = sorted(p for p in (game / "resource" / "font").glob("*")
                   if p.suffix.lower() in (".ttf", ".otf"))
    for font_path in fonts:
        o = options(subset)
        font = subset.load_font(str(font_path), o)
        s = subset.Subsetter(o)
        s.populate(unicodes=chars)
        s.subset(font)
        out = font_path.with_name(font_path.name + ".subset")
        subset.save_font(font, str(out), o)
        print(f"{font_path.name}: {font_path.stat().st_size} bytes, "
              f"subset of {len(chars)} characters {out.stat().st_size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
