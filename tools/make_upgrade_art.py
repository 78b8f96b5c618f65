#!/usr/bin/env python3
"""Writes the upgrade window's art: the eight skill icons, the row behind each entry and the two
level-up bursts.

It draws with the helpers and the palette of make_art.py (one outline colour, thick soft lines,
warm flat fills with a light highlight), so the icons sit with the potions and chests.

Usage:
  tools/make_upgrade_art.py           write every picture
  tools/make_upgrade_art.py --check   verify every picture exists and is a well-formed, small SVG
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as A  # noqa: E402

INK = A.INK
ART = A.ART

# Warm fills shared with the HUD and the potions.
GOLD, GOLD_DARK = "#ffc83a", "#c98a1c"
PURPLE = "#8e66d6"
ORANGE = "#ff9a4a"
GREEN = "#7cc742"
RED = "#ff5a4a"
SKY = "#6cc8ff"
GLASS = "#e8f6ff"
WOOD = "#b07a44"


def disc(fill):
    """The round plate every skill icon stands on, like the potion buttons."""
    return [
        A.circle(50, 52, 46, fill=A.dark(fill, 0.35), stroke=INK, stroke_width="6"),
        A.circle(50, 48, 43, fill=fill),
        A.path("M22,34Q50,10 78,34", stroke="#ffffff", stroke_width="6", opacity=".35"),
    ]


def coin(cx, cy, rx, ry):
    return (A.ellipse(cx, cy + 3, rx, ry, fill=GOLD_DARK, stroke=INK, stroke_width="4") +
            A.ellipse(cx, cy, rx, ry, fill=GOLD, stroke=INK, stroke_width="4") +
            A.ellipse(cx, cy, rx * 0.55, ry * 0.5, fill="none", stroke=A.light(GOLD_DARK, 0.2), stroke_width="2.5"))


def flask(liquid, mark):
    """A round potion flask with a liquid and a mark on its belly."""
    body = "M42,30V37C29,42 23,51 23,62C23,77 35,87 50,87C65,87 77,77 77,62C77,51 71,42 58,37V30Z"
    fill = "M26,63C33,58 41,66 50,62C59,57 67,65 74,62C74,76 64,84 50,84C36,84 26,76 26,63Z"
    return [
        A.rect(41, 13, 18, 13, 4, fill=WOOD, stroke=INK, stroke_width="4"),
        A.rect(38, 23, 24, 9, 4, fill=A.dark(liquid, 0.1), stroke=INK, stroke_width="4"),
        A.path(body, fill=GLASS, stroke=INK, stroke_width="5"),
        A.path(fill, fill=liquid),
        A.path("M32,52Q34,45 41,42", stroke="#ffffff", stroke_width="4", opacity=".8"),
    ] + mark


def bolt(cx, cy, s, fill):
    p = [(cx + 4 * s, cy - 20 * s), (cx - 10 * s, cy + 3 * s), (cx - 1 * s, cy + 3 * s), (cx - 5 * s, cy + 20 * s),
         (cx + 11 * s, cy - 4 * s), (cx + 2 * s, cy - 4 * s)]
    return A.poly(p, fill=fill, stroke=INK, stroke_width="4")


def finger(cx, cy, s=1.0):
    """A pointing hand tapping down, as on the auto-tap potion: the palm, then the raised finger."""
    skin = "#ffe0c2"
    palm = A.rect(cx - 9 * s, cy, 23 * s, 21 * s, 7 * s, fill=skin, stroke=INK, stroke_width="3")
    knuckles = A.path("M%s,%sV%sM%s,%sV%s" % (A.n(cx + 3 * s), A.n(cy + 1 * s), A.n(cy + 7 * s), A.n(cx + 8.5 * s),
                                             A.n(cy + 1 * s), A.n(cy + 7 * s)), stroke=INK, stroke_width="2.2")
    point = A.rect(cx - 9 * s, cy - 15 * s, 8.5 * s, 24 * s, 4.2 * s, fill=skin, stroke=INK, stroke_width="3")
    return palm + knuckles + point


def gauge_ring(cx, cy, r, fill_to):
    """A gauge drawn as a ring, filled clockwise from the top to the fraction fill_to."""
    back = A.circle(cx, cy, r, fill="none", stroke=INK, stroke_width="13")
    track = A.circle(cx, cy, r, fill="none", stroke="#fff3d6", stroke_width="7")
    a0 = -math.pi / 2
    a1 = a0 + 2 * math.pi * fill_to
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    large = 1 if fill_to > 0.5 else 0
    arc = A.path("M%s,%sA%s,%s 0 %d 1 %s,%s" % (A.n(x0), A.n(y0), A.n(r), A.n(r), large, A.n(x1), A.n(y1)),
                 stroke="#6ee06a", stroke_width="7")
    return [back, track, arc]


def clock(cx, cy, r):
    return [
        A.circle(cx, cy, r, fill="#fff3d6", stroke=INK, stroke_width="5"),
        A.circle(cx, cy, r - 5, fill="none", stroke=A.light(SKY, 0.2), stroke_width="3"),
        A.path("M%s,%sV%sL%s,%s" % (A.n(cx), A.n(cy - r + 9), A.n(cy), A.n(cx + r * 0.45), A.n(cy + r * 0.3)),
               stroke=INK, stroke_width="5"),
        A.circle(cx, cy, 3.5, fill=INK),
    ]


def arrow_down(cx, cy, fill):
    p = [(cx - 6, cy - 12), (cx + 6, cy - 12), (cx + 6, cy), (cx + 12, cy), (cx, cy + 13), (cx - 12, cy), (cx - 6, cy)]
    return A.poly(p, fill=fill, stroke=INK, stroke_width="3.5")


def skill_icons():
    icons = []
    # 0: a stack of gold coins (idle gold).
    icons.append(disc("#f0a83a") + [coin(50, 72, 24, 9), coin(50, 60, 24, 9), coin(50, 48, 24, 9),
                                    coin(50, 36, 24, 9), A.sparkles([(74, 22, 6), (24, 30, 4)])])
    # 1: the tap potion, a finger on its label.
    icons.append(disc(PURPLE) + flask("#ff9a6b", [finger(55, 62, 0.95), A.sparkle(76, 18, 6)]))
    # 2: the gold potion, a coin on its label.
    icons.append(disc("#e07a3a") + flask(GOLD, [coin(50, 64, 11, 7), A.sparkles([(76, 18, 6), (24, 24, 4)])]))
    # 3: the chest gauge: a ring filling, an arrow for the fewer taps it needs.
    icons.append(disc(GREEN) + gauge_ring(50, 50, 27, 0.7) + [arrow_down(50, 52, RED)])
    # 4: auto tap: two fingers tapping in turn.
    icons.append(disc(SKY) + [
        A.path("M26,30Q20,40 26,50M74,30Q80,40 74,50", stroke="#ffffff", stroke_width="4", opacity=".8"),
        finger(40, 44, 1.0), finger(62, 52, 0.85)])
    # 5: blitz: a lightning bolt in a burst.
    icons.append(disc("#ff7a59") + [
        A.poly(A.star_path(50, 50, 36, 24, 8), fill="#ffe27a", stroke=INK, stroke_width="4"),
        bolt(50, 50, 1.35, "#ffffff"), A.sparkle(80, 22, 6)])
    # 6: the enemy timer: a clock with a small horned head peeking.
    icons.append(disc("#9a6ad0") + [
        A.path("M28,22L22,8 36,18Z M72,22L78,8 64,18Z", fill="#ffffff", stroke=INK, stroke_width="3.5")] +
        clock(50, 54, 29))
    # 7: blitz tap: a bolt over a finger, the gauge that fills with fewer taps.
    icons.append(disc("#ffb03a") + gauge_ring(50, 50, 29, 0.85) + [finger(52, 56, 0.8), bolt(36, 36, 0.75, "#ffe27a")])
    return icons


def entry_row():
    """The parchment strip behind each entry, 490 x 110 for a 4.9 x 1.1 row."""
    w, h = 490, 110
    body = [
        A.rect(4, 7, w - 8, h - 10, 22, fill="#d9b98a", stroke="#5a3a1e", stroke_width="5"),
        A.rect(4, 4, w - 8, h - 11, 22, fill="#fff8e6", stroke="#5a3a1e", stroke_width="5"),
        A.rect(16, 12, w - 32, 12, 6, fill="#ffffff", opacity=".6"),
        A.rect(24, 20, 92, 72, 16, fill="#f3e2c0", stroke="#c9a572", stroke_width="3"),
    ]
    return A.svg(w, h, body)


def burst(core, rays, sparkle_count, ray_count):
    """A round flash with rays and twinkles, faded at its rim."""
    size = 120
    c = size / 2
    defs = [A.rad_grad("g", [(0, "#ffffff", 1), (0.35, core, 0.9), (1, core, 0)])]
    d = ""
    for i in range(ray_count):
        a = 2 * math.pi * i / ray_count
        r_out = 56 if i % 2 == 0 else 40
        p = [(c + 8 * math.cos(a - 0.22), c + 8 * math.sin(a - 0.22)), (c + r_out * math.cos(a), c + r_out * math.sin(a)),
             (c + 8 * math.cos(a + 0.22), c + 8 * math.sin(a + 0.22))]
        d += A.closed(p)
    twinkles = []
    for i in range(sparkle_count):
        a = 2 * math.pi * (i + 0.5) / sparkle_count
        r = 38 + (i % 3) * 7
        twinkles.append((c + r * math.cos(a), c + r * math.sin(a), 5 + (i % 2) * 2))
    body = [A.circle(c, c, c, fill="url(#g)"), A.path(d, fill=rays, opacity=".85"), A.sparkles(twinkles)]
    return A.svg(size, size, body, defs)


def pictures():
    out = {}
    for i, body in enumerate(skill_icons()):
        out["skill/skill_%d.svg" % i] = A.svg(100, 100, body)
    out["skill/entry_row.svg"] = entry_row()
    out["effect/upgrade_milestone.svg"] = burst("#ffd23a", "#fff1a0", 8, 16)
    out["effect/upgrade_normal.svg"] = burst("#8fe0ff", "#e8fbff", 5, 10)
    return out


if __name__ == "__main__":
    sys.exit(A.run("make_upgrade_art", pictures(), ART, sys.argv))
