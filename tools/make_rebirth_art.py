#!/usr/bin/env python3
"""Writes the rebirth pictures under assets/art: the burst of light that the rebirth run shows
over the covered field, the streak of light its text rises into, and the twinkle that plays on the settings
window's rebirth button while a rebirth is possible. Shapes, outline and palette follow
make_art.py (nanosvg-safe SVG only).

Usage:
  tools/make_rebirth_art.py           write every picture
  tools/make_rebirth_art.py --check   verify every picture exists and is a well-formed, small SVG
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as A  # noqa: E402
from make_art import ART, INK, circle, poly, rad_grad, lin_grad, rect, sparkles, star_path, svg  # noqa: E402


def burst_svg():
    """Soft rays around a bright core: gold outside, white at the heart."""
    size, c = 400, 200
    defs = [rad_grad("core", [(0, "#ffffff", 1), (0.35, "#fff3b0", 0.85), (0.7, "#ffd34d", 0.35),
                              (1, "#ffb000", 0)]),
            rad_grad("ray", [(0, "#fffbe0", 0.9), (1, "#ffd34d", 0)])]
    out = []
    rays = 16
    for i in range(rays):
        a = math.radians(i * 360.0 / rays)
        w = math.radians(5.5 if i % 2 == 0 else 3.5)
        r = 196 if i % 2 == 0 else 150
        p = [(c + 20 * math.cos(a - w * 3), c + 20 * math.sin(a - w * 3)),
             (c + r * math.cos(a - w), c + r * math.sin(a - w)),
             (c + r * math.cos(a + w), c + r * math.sin(a + w)),
             (c + 20 * math.cos(a + w * 3), c + 20 * math.sin(a + w * 3))]
        out.append(poly(p, fill="url(#ray)"))
    out.append(circle(c, c, 120, fill="url(#core)"))
    out.append(circle(c, c, 70, fill="none", stroke="#fff6c0", stroke_width="5", opacity="0.7"))
    out.append(sparkles([(c - 120, c - 90, 16), (c + 110, c - 120, 12), (c + 130, c + 80, 18),
                         (c - 100, c + 120, 12), (c, c - 160, 14), (c + 10, c + 150, 10)]))
    return svg(size, size, out, defs)


def flare_svg():
    """A wide streak of light that the rebirth text rises into; it fades at both ends, so the
    burst still reads as light once the text is gone."""
    w, h = 640, 200
    defs = [rad_grad("band", [(0, "#ffffff", 0.95), (0.3, "#fff3b0", 0.7), (0.7, "#ffd34d", 0.25),
                              (1, "#ffb000", 0)]),
            lin_grad("line", [(0, "#fff6c0", 0), (0.5, "#ffffff", 1), (1, "#fff6c0", 0)], 0, 0, 1, 0)]
    out = [A.ellipse(320, 100, 318, 70, fill="url(#band)"),
           rect(20, 96, 600, 8, 4, fill="url(#line)"),
           sparkles([(120, 70, 12), (520, 128, 14), (320, 30, 10)], fill="#fff6b0")]
    return svg(w, h, out, defs)


def particle_svg():
    """Three twinkles and a glow: drawn at the rebirth button's corner."""
    defs = [rad_grad("g", [(0, "#ffffff", 0.95), (0.5, "#b8f5c8", 0.55), (1, "#3ad07a", 0)])]
    out = [circle(60, 60, 56, fill="url(#g)")]
    for k, (x, y, r) in enumerate(((60, 58, 30), (98, 24, 14), (24, 96, 12))):
        out.append(poly(star_path(x, y, r, r * 0.38, 4, -90 + k * 8), fill="#fffbe0", stroke=INK,
                        stroke_width="3"))
    return svg(120, 120, out, defs)


def pictures():
    return {
        "effect/rebirth_burst.svg": burst_svg(),
        "effect/rebirth_flare.svg": flare_svg(),
        "ui/rebirth_particle.svg": particle_svg(),
    }


if __name__ == "__main__":
    sys.exit(A.run("make_rebirth_art", pictures(), ART, sys.argv))
