#!/usr/bin/env python3
"""Writes the collection window's pictures under assets/art/ui, in the game's line and palette.

  ui/collection_slot.svg    one slot of the artifact grid: a gold-rimmed case with a cream
                            inside for the icon and a dark plaque along the bottom for the count
  ui/collection_total.svg   the plate behind a bonus total
  ui/collection_inset.svg   the sunken tray the grid scrolls in

The shapes and helpers are those of make_art.py, so the pictures stay one family with the rest.

Usage:
  tools/make_collection_art.py           write the pictures
  tools/make_collection_art.py --check   verify they exist and are well-formed, small SVGs
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as art  # noqa: E402

INK = art.INK
WOOD = "#8a5a2b"
GOLD = "#f5c842"
GOLD_EDGE = "#c9851c"
CREAM_IN = "#fffaf0"
CREAM_OUT = "#ffe7b8"
PLAQUE = "#5a3a1e"


def slot_svg():
    defs = [art.rad_grad("c", [(0, CREAM_IN, 1), (1, CREAM_OUT, 1)], cy=0.42)]
    out = [art.rect(4, 8, 100, 100, 18, fill=WOOD, stroke=INK, stroke_width="6"),
           art.rect(4, 4, 100, 100, 18, fill=GOLD, stroke=INK, stroke_width="6"),
           art.rect(13, 13, 82, 82, 12, fill="url(#c)", stroke=GOLD_EDGE, stroke_width="3"),
           art.rect(19, 17, 70, 8, 4, fill="#ffffff", opacity="0.55"),
           # The count plaque: dark, so the white and green numbers read on it.
           art.rect(18, 76, 72, 17, 8.5, fill=PLAQUE, stroke=INK, stroke_width="2.5"),
           art.rect(26, 79, 56, 3.5, 1.75, fill="#ffffff", opacity="0.18")]
    return art.svg(108, 112, out, defs)


def total_svg():
    defs = [art.lin_grad("t", [(0, "#fff3d6", 1), (1, "#f3d9a4", 1)])]
    out = [art.rect(4, 7, 232, 72, 22, fill="#b08a5a", stroke=PLAQUE, stroke_width="6"),
           art.rect(4, 4, 232, 70, 22, fill="url(#t)", stroke=PLAQUE, stroke_width="6"),
           art.rect(18, 11, 204, 8, 4, fill="#ffffff", opacity="0.6")]
    return art.svg(240, 84, out, defs)


def inset_svg():
    out = [art.rect(4, 4, 252, 332, 20, fill="#e9cf9c", stroke="#b08a5a", stroke_width="6"),
           art.rect(10, 10, 240, 14, 7, fill="#c9a56e", opacity="0.55")]
    return art.svg(260, 340, out)


PICTURES = {
    "ui/collection_slot.svg": slot_svg,
    "ui/collection_total.svg": total_svg,
    "ui/collection_inset.svg": inset_svg,
}


if __name__ == "__main__":
    sys.exit(art.run("make_collection_art", PICTURES, art.ART, sys.argv))
