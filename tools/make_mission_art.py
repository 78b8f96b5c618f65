#!/usr/bin/env python3
"""Writes the mission window's stars and the red dot of the menu buttons.

It draws with the helpers and the palette of make_art.py (one outline colour, thick soft lines,
flat fills with a light highlight). The lit star is white under its outline so that the entry
tints it with the colour of its tier; the dark star is the empty slot it stands on.

Usage:
  tools/make_mission_art.py           write every picture
  tools/make_mission_art.py --check   verify every picture exists and is a well-formed, small SVG
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as A  # noqa: E402

INK = A.INK
ART = A.ART
RED = "#ff4a3d"


def star_off():
    """The empty slot: a dark star with a soft inner line."""
    body = [
        A.poly(A.star_path(50, 54, 44, 19), fill="#7a5a3a", stroke=INK, stroke_width="6"),
        A.poly(A.star_path(50, 54, 32, 14), fill="#8e6c48"),
    ]
    return A.svg(100, 100, body)


def star_on():
    """The lit star: white (tinted by the entry), a soft inner shade and a shine."""
    body = [
        A.poly(A.star_path(50, 54, 46, 20), fill="#ffffff", stroke=INK, stroke_width="6"),
        A.poly(A.star_path(50, 60, 30, 13), fill=INK, opacity=".1"),
        A.path("M36,40Q44,26 50,16", stroke="#ffffff", stroke_width="5", opacity=".9"),
        A.sparkle(76, 22, 7),
    ]
    return A.svg(100, 100, body)


def red_dot():
    """The notification dot: a red disc with a white rim and a shine."""
    body = [
        A.circle(50, 52, 42, fill=A.dark(RED, 0.35), stroke=INK, stroke_width="6"),
        A.circle(50, 48, 36, fill=RED, stroke="#ffffff", stroke_width="6"),
        A.path("M30,40Q38,26 54,24", stroke="#ffffff", stroke_width="7", opacity=".7"),
    ]
    return A.svg(100, 100, body)


def pictures():
    return {
        "mission/star_off.svg": star_off(),
        "mission/star_on.svg": star_on(),
        "ui/red_dot.svg": red_dot(),
    }


if __name__ == "__main__":
    sys.exit(A.run("make_mission_art", pictures(), ART, sys.argv))
