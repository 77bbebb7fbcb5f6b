#!/usr/bin/env python3
"""Writes src/platform/cp932_table.inc, the game's own CP932 (Shift-JIS as
Windows writes it) tables, from the C library's iconv "CP932" converter, so the
game converts text to the same bytes with or without iconv.

    tools/cp932/make_table.py > src/platform/cp932_table.inc

The file holds:
  kCp932Single[256]       code point of each one-byte character (0xFFFF: none)
  kCp932Double[60][189]   code point of each lead byte 0x81-0x9F, 0xE0-0xFC and
                          trail byte 0x40-0xFC (0xFFFF: none)
  kCp932EncodeExtra[]     (code point, bytes) where encoding differs from taking
                          the first byte sequence that decodes to the code
                          point: one-way mappings (U+00A5 -> 0x5C, ...) and
                          code points of duplicated characters that encode
                          elsewhere; bytes 0 means "no encoding".
"""
import ctypes
import ctypes.util
import sys

libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p),
                       ctypes.POINTER(ctypes.c_size_t), ctypes.POINTER(ctypes.c_char_p),
                       ctypes.POINTER(ctypes.c_size_t)]
FAILED = ctypes.c_size_t(-1).value


def converter(to, frm):
    cd = libc.iconv_open(to, frm)
    if cd in (None, FAILED):
        sys.exit("iconv has no %s -> %s converter" % (frm.decode(), to.decode()))

    def convert(data):
        libc.iconv(cd, None, None, None, None)
        src = ctypes.create_string_buffer(data, len(data))
        dst = ctypes.create_string_buffer(16)
        sp, sl = ctypes.c_char_p(ctypes.addressof(src)), ctypes.c_size_t(len(data))
        dp, dl = ctypes.c_char_p(ctypes.addressof(dst)), ctypes.c_size_t(16)
        r = libc.iconv(cd, ctypes.byref(sp), ctypes.byref(sl), ctypes.byref(dp), ctypes.byref(dl))
        if r == FAILED or sl.value:
            return None
        return dst.raw[:16 - dl.value]
    return convert


def code_point(utf32):
    if utf32 is None or len(utf32) != 4:
        return None
    return int.from_bytes(utf32, "little")


LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAILS = range(0x40, 0xFD)
NONE = 0xFFFF


def main():
    decode = converter(b"UTF-32LE", b"CP932")
    encode = converter(b"CP932", b"UTF-32LE")
    single = []
    for b in range(256):
        cp = None if b in LEADS else code_point(decode(bytes([b])))
        single.append(NONE if cp is None or cp > 0xFFFE else cp)
    double = []
    for lead in LEADS:
        row = []
        for trail in TRAILS:
            cp = code_point(decode(bytes([lead, trail])))
            row.append(NONE if cp is None or cp > 0xFFFE else cp)
        double.append(row)

    # What the inverse of the decode tables gives, first byte sequence wins.
    inverse = {}
    for b, cp in enumerate(single):
        if cp != NONE:
            inverse.setdefault(cp, b)
    for i, lead in enumerate(LEADS):
        for j, trail in enumerate(TRAILS):
            cp = double[i][j]
            if cp != NONE:
                inverse.setdefault(cp, lead << 8 | trail)
    extra = []
    for cp in range(0x10000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        out = encode(cp.to_bytes(4, "little"))
        want = 0 if out is None else int.from_bytes(out, "big")
        if inverse.get(cp, 0) != want:
            extra.append((cp, want))

    w = sys.stdout.write
    w("// CP932 tables, written by tools/cp932/make_table.py from iconv's \"CP932\".\n")
    w("// Do not edit: run the script again.\n")
    w("static const unsigned short kCp932Single[256] = {\n")
    for i in range(0, 256, 12):
        w("    " + ", ".join("0x%04X" % v for v in single[i:i + 12]) + ",\n")
    w("};\n")
    w("static const unsigned char kCp932Leads[%d] = {\n" % len(LEADS))
    for i in range(0, len(LEADS), 12):
        w("    " + ", ".join("0x%02X" % v for v in LEADS[i:i + 12]) + ",\n")
    w("};\n")
    w("static const unsigned short kCp932Double[%d][%d] = {\n" % (len(LEADS), len(TRAILS)))
    for row in double:
        w("    {\n")
        for i in range(0, len(row), 12):
            w("        " + ", ".join("0x%04X" % v for v in row[i:i + 12]) + ",\n")
        w("    },\n")
    w("};\n")
    w("static const unsigned short kCp932EncodeExtra[%d][2] = {\n" % len(extra))
    for cp, want in extra:
        w("    {0x%04X, 0x%04X},\n" % (cp, want))
    w("};\n")


main()
