#!/usr/bin/env python3
"""Writes the SVG source of one picture of the demo story.

    make_art.py --list          print every picture path (relative to resource/)
                                and, after a tab, the source file that draws it
    make_art.py PATH OUT.svg    write the SVG of that picture
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import backgrounds  # noqa: E402

import characters  # noqa: E402
import interface  # noqa: E402
import table  # noqa: E402

MODULES = [backgrounds, characters, interface, table]


def registry():
    pics = {}
    for m in MODULES:
        for path, fn in m.PICTURES.items():
            pics[path] = (fn, m.__name__ + ".py")
    return pics


def main(argv):
    pics = registry()
    if len(argv) == 2 and argv[1] == "--list":
        for path in sorted(pics):
            print(f"{path}\t{pics[path][1]}")
        return 0
    if len(argv) != 3 or argv[1] not in pics:
        sys.stderr.write("usage: make_art.py --list | make_art.py PATH OUT.svg\n")
        return 2
    width, height, svg = pics[argv[1]][0]()
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write(svg)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
