#!/usr/bin/env python3
"""Writes the SVG source of one picture of the demo story.

    make_art.py [--lang en] --list        print every picture path (relative to resource/)
                                          and, after a tab, the source file that draws it
    make_art.py [--lang en] PATH OUT.svg  write the SVG of that picture

With --lang en the pictures are the English ones: only the pictures that carry
words have an English drawing, and --list lists those.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import backgrounds  # noqa: E402

import characters  # noqa: E402
import interface  # noqa: E402
import table  # noqa: E402

MODULES = [backgrounds, characters, interface, table]


def registry(lang="ja"):
    pics = {}
    for m in MODULES:
        table = m.PICTURES if lang == "ja" else getattr(m, "PICTURES_" + lang.upper(), {})
        for path, fn in table.items():
            pics[path] = (fn, m.__name__ + ".py")
    return pics


def main(argv):
    lang = "ja"
    if len(argv) >= 3 and argv[1] == "--lang":
        lang = argv[2]
        argv = argv[:1] + argv[3:]
        if lang not in ("ja", "en"):
            sys.stderr.write(f"make_art.py: no pictures for the language {lang}\n")
            return 2
    pics = registry(lang)
    if len(argv) == 2 and argv[1] == "--list":
        for path in sorted(pics):
            print(f"{path}\t{pics[path][1]}")
        return 0
    if len(argv) != 3 or argv[1] not in pics:
        sys.stderr.write("usage: make_art.py [--lang en] --list | make_art.py [--lang en] PATH OUT.svg\n")
        return 2
    width, height, svg = pics[argv[1]][0]()
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write(svg)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
