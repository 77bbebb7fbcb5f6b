"""Text widths measured from the font files the renderer will use.

Layout that places one text after another (a heading and its subtitle) reads
each text's advance width from the font fontconfig picks for the family, the
same lookup rsvg-convert makes, so nothing is placed by counting characters.
Only the standard library is used: the TrueType tables read are `head`
(units per em), `hhea` and `hmtx` (advance widths) and `cmap` (formats 4 and
12, characters to glyphs).
"""
import functools
import struct
import subprocess


@functools.lru_cache(maxsize=None)
def font_file(family, weight="normal"):
    """The file fontconfig matches for the first family of a CSS family list."""
    first = family.split(",")[0].strip()
    pattern = first + (":bold" if weight == "bold" else "")
    out = subprocess.run(["fc-match", "-f", "%{file}", pattern], check=True,
                         capture_output=True, text=True).stdout.strip()
    if not out:
        raise RuntimeError(f"fc-match found no font for {pattern}")
    return out


class _Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        self.tables = self._tables()
        self.units_per_em = struct.unpack_from(">H", self.data, self.tables["head"] + 18)[0]
        self.metric_count = struct.unpack_from(">H", self.data, self.tables["hhea"] + 34)[0]
        self.cmap = self._cmap()

    def _tables(self):
        count = struct.unpack_from(">H", self.data, 4)[0]
        tables = {}
        for i in range(count):
            tag, _, offset, _ = struct.unpack_from(">4sIII", self.data, 12 + 16 * i)
            tables[tag.decode("latin-1")] = offset
        return tables

    def _cmap(self):
        base = self.tables["cmap"]
        count = struct.unpack_from(">H", self.data, base + 2)[0]
        best = None
        for i in range(count):
            platform, encoding, offset = struct.unpack_from(">HHI", self.data, base + 4 + 8 * i)
            fmt = struct.unpack_from(">H", self.data, base + offset)[0]
            if platform in (0, 3) and fmt in (4, 12):
                # Format 12 covers every plane; prefer it over format 4.
                if best is None or fmt > best[0]:
                    best = (fmt, base + offset)
        if best is None:
            raise RuntimeError("font has no Unicode character map")
        fmt, at = best
        table = {}
        if fmt == 12:
            groups = struct.unpack_from(">I", self.data, at + 12)[0]
            for g in range(groups):
                start, end, glyph = struct.unpack_from(">III", self.data, at + 16 + 12 * g)
                for c in range(start, min(end, start + 0x10000) + 1):
                    table[c] = glyph + c - start
            return table
        segs = struct.unpack_from(">H", self.data, at + 6)[0] // 2
        ends = at + 14
        starts = ends + 2 * segs + 2
        deltas = starts + 2 * segs
        ranges = deltas + 2 * segs
        for s in range(segs):
            end, start = struct.unpack_from(">H", self.data, ends + 2 * s)[0], \
                struct.unpack_from(">H", self.data, starts + 2 * s)[0]
            delta = struct.unpack_from(">h", self.data, deltas + 2 * s)[0]
            roffset = struct.unpack_from(">H", self.data, ranges + 2 * s)[0]
            for c in range(start, end + 1):
                if c == 0xFFFF:
                    continue
                if roffset == 0:
                    glyph = (c + delta) & 0xFFFF
                else:
                    g_at = ranges + 2 * s + roffset + 2 * (c - start)
                    glyph = struct.unpack_from(">H", self.data, g_at)[0]
                    if glyph:
                        glyph = (glyph + delta) & 0xFFFF
                table[c] = glyph
        return table

    def advance(self, char):
        glyph = self.cmap.get(ord(char), 0)
        index = min(glyph, self.metric_count - 1)
        return struct.unpack_from(">H", self.data, self.tables["hmtx"] + 4 * index)[0]


@functools.lru_cache(maxsize=None)
def _font(path):
    return _Font(path)


def text_width(s, size, family, weight="normal"):
    """Advance width in pixels of s set in family at size (no kerning)."""
    font = _font(font_file(family, weight))
    return sum(font.advance(c) for c in s) * size / font.units_per_em
