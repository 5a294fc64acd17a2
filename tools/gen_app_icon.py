#!/usr/bin/env python3
"""Draws the program's icon for desktop menus: a paw print on a rounded
green tile with a road across it, at the sizes the XDG icon theme folders
take (data/icons/<size>/wildhaul.png). Uses the drawing helpers of
gen_menu_pictures.py; only the standard library is needed.

    tools/gen_app_icon.py [data/icons]
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from gen_menu_pictures import (  # noqa: E402
    Picture, WHITE, hex_colour, mix, sd_circle, sd_round_rect, sd_segment)

SIZES = (48, 64, 128, 256)


def app_icon(size):
    p = Picture(size, size)
    k = size / 96.0
    top, bottom = hex_colour("#4f9d4a"), hex_colour("#2f6b34")
    p.paint(lambda x, y: sd_round_rect(x, y, size / 2, size / 2, 45 * k, 45 * k, 18 * k),
            lambda x, y: mix(top, bottom, y / size))
    tile = lambda x, y: sd_round_rect(x, y, size / 2, size / 2, 45 * k, 45 * k, 18 * k)
    road = hex_colour("#5a5650")
    p.paint(lambda x, y: max(tile(x, y), sd_segment(x, y, -10 * k, 86 * k, 106 * k, 58 * k, 9 * k)),
            road)
    p.paint(lambda x, y: max(tile(x, y), sd_segment(x, y, 10 * k, 81 * k, 86 * k, 63 * k, 1.3 * k)),
            hex_colour("#f2d35b"))
    p.paint(lambda x, y: sd_round_rect(x, y, 48 * k, 52 * k, 17 * k, 14 * k, 12 * k), WHITE)
    for tx, ty in ((26, 34), (40, 20), (56, 20), (70, 34)):
        p.paint(lambda x, y, tx=tx, ty=ty: sd_circle(x, y, tx * k, ty * k, 7.5 * k), WHITE)
    return p


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data" / "icons"
    for size in SIZES:
        folder = out / str(size)
        folder.mkdir(parents=True, exist_ok=True)
        app_icon(size).save(folder / "wildhaul.png")
        print(folder / "wildhaul.png")


if __name__ == "__main__":
    main()
