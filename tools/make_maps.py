#!/usr/bin/env python3
"""Writes the field backgrounds map_1 .. map_20 and the shop pictures under assets/art.

Each background has the frame of the starting field (map_0, drawn by make_art.py): 640 x 1140,
shown at 6.4 x 11.4 units, sky and horizon above y 420, the ground below. The band where the
nine chests stand (y 330 to 800) stays calm: a soft ground colour with only a few small marks,
and the scenery keeps to the sky, the horizon and the edges. The shapes, outline colour and
palette follow make_art.py (nanosvg-safe SVG only).

Usage:
  tools/make_maps.py           write every picture
  tools/make_maps.py --check   verify every picture exists and is a well-formed, small SVG
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as A  # noqa: E402
from make_art import (ART, INK, circle, dark, ellipse, light, lin_grad, path, poly, rad_grad, rect,  # noqa: E402
                      star_path, svg)

W, H = 640, 1140
MAX_BYTES = 12288


def cloud(cx, cy, s, fill="#ffffff", opacity="0.85"):
    return path("M%d,%dh%da%d,%d 0 0 0 -%d,-%da%d,%d 0 0 0 -%d,-%da%d,%d 0 0 0 -%d,%da%d,%d 0 0 0 -%d,%dZ" % (
        cx - 60 * s, cy, 120 * s, 22 * s, 22 * s, 20 * s, 28 * s, 30 * s, 30 * s, 46 * s, 16 * s, 26 * s, 26 * s,
        38 * s, 6 * s, 18 * s, 18 * s, 16 * s, 38 * s), fill=fill, opacity=opacity)


def round_tree(x, y, s, leaf, trunk="#8a5a33"):
    return [rect(x - 6 * s, y - 30 * s, 12 * s, 34 * s, 3, fill=trunk, stroke=INK, stroke_width="4"),
            circle(x, y - 52 * s, 30 * s, fill=leaf, stroke=INK, stroke_width="4"),
            circle(x - 9 * s, y - 61 * s, 9 * s, fill=light(leaf, 0.35), opacity="0.8")]


def pine(x, y, s, leaf, snow=None):
    out = [rect(x - 5 * s, y - 16 * s, 10 * s, 18 * s, fill="#7a4b2a", stroke=INK, stroke_width="4"),
           poly([(x, y - 96 * s), (x + 30 * s, y - 16 * s), (x - 30 * s, y - 16 * s)], fill=leaf, stroke=INK,
                stroke_width="4")]
    if snow:
        out.append(poly([(x, y - 96 * s), (x + 12 * s, y - 64 * s), (x - 12 * s, y - 64 * s)], fill=snow))
    return out


def palm(x, y, s):
    out = [path("M%d,%dQ%d,%d %d,%d" % (x, y, x + 14 * s, y - 50 * s, x + 4 * s, y - 100 * s), stroke="#9b6a3c",
                stroke_width=str(int(12 * s)))]
    for a in (-150, -110, -60, -20):
        r = math.radians(a)
        out.append(path("M%d,%dQ%d,%d %d,%d" % (x + 4 * s, y - 100 * s, x + 4 * s + 30 * s * math.cos(r),
                                                  y - 112 * s + 30 * s * math.sin(r), x + 4 * s + 56 * s * math.cos(r),
                                                  y - 92 * s + 56 * s * math.sin(r) * 0.4),
                        stroke="#3f9b47", stroke_width=str(int(10 * s))))
    return out


def cactus(x, y, s):
    g = "#5aa852"
    return [rect(x - 10 * s, y - 80 * s, 20 * s, 80 * s, 10 * s, fill=g, stroke=INK, stroke_width="4"),
            path("M%d,%dh-14v-26" % (x - 10 * s, y - 40 * s), stroke=INK, stroke_width=str(int(14 * s + 4))),
            path("M%d,%dh-14v-26" % (x - 10 * s, y - 40 * s), stroke=g, stroke_width=str(int(14 * s)))]


def rock(x, y, s, fill):
    return [path("M%d,%dq%d,-%d %d,-%dq%d,-%d %d,%dq%d,%d %d,%dZ" % (
        x - 30 * s, y, 4 * s, 26 * s, 26 * s, 30 * s, 22 * s, 4 * s, 34 * s, 30 * s, 2 * s, 0, 0, 0),
        fill=fill, stroke=INK, stroke_width="4")]


def crystal(x, y, s, fill):
    return [poly([(x, y - 70 * s), (x + 16 * s, y - 40 * s), (x + 10 * s, y), (x - 10 * s, y), (x - 16 * s, y - 40 * s)],
                 fill=fill, stroke=INK, stroke_width="4"),
            poly([(x, y - 62 * s), (x + 6 * s, y - 40 * s), (x, y - 8 * s)], fill="#ffffff", opacity="0.45")]


def mushroom(x, y, s, cap):
    return [rect(x - 7 * s, y - 26 * s, 14 * s, 26 * s, 5, fill="#f3e6cf", stroke=INK, stroke_width="4"),
            path("M%d,%dq%d,-%d %d,0Z" % (x - 28 * s, y - 24 * s, 28 * s, 50 * s, 56 * s), fill=cap, stroke=INK,
                 stroke_width="4"),
            circle(x - 8 * s, y - 38 * s, 5 * s, fill="#ffffff"), circle(x + 10 * s, y - 34 * s, 4 * s, fill="#ffffff")]


def lollipop(x, y, s, c):
    return [rect(x - 3 * s, y - 70 * s, 6 * s, 70 * s, fill="#fff8ef", stroke=INK, stroke_width="3"),
            circle(x, y - 86 * s, 24 * s, fill=c, stroke=INK, stroke_width="4"),
            path("M%d,%da%d,%d 0 1 1 %d,%d" % (x - 12 * s, y - 86 * s, 12 * s, 12 * s, 18 * s, 4 * s),
                 stroke="#ffffff", stroke_width="5")]


def stars(rng, n, y0, y1, fill="#fff8d0"):
    out = []
    for _ in range(n):
        x, y, r = rng.uniform(10, 630), rng.uniform(y0, y1), rng.uniform(1.5, 3.6)
        out.append(circle(x, y, r, fill=fill, opacity="%.2f" % rng.uniform(0.5, 0.95)))
    return out


def dots(rng, n, y0, y1, fill, rmin=2, rmax=4, opacity="0.6"):
    return [circle(rng.uniform(10, 630), rng.uniform(y0, y1), rng.uniform(rmin, rmax), fill=fill, opacity=opacity)
            for _ in range(n)]


def hills(far, near, ground):
    return [path("M0,330C90,270 170,262 260,300C330,250 430,240 520,290C570,270 610,272 640,285V420H0Z", fill=far),
            path("M0,360C120,318 230,322 330,352C420,320 540,318 640,344V430H0Z", fill=near),
            rect(0, 380, W, H - 380, fill="url(#f)"),
            path("M0,372C150,392 480,392 640,372V420H0Z", fill=ground)]


def mountains(fill, snow=None, y=330):
    out = [poly([(-20, y + 40), (90, y - 130), (200, y + 10), (300, y - 90), (420, y + 20), (520, y - 150),
                 (660, y + 40)], fill=fill, stroke=dark(fill, 0.25), stroke_width="4")]
    if snow:
        for px, py in ((90, y - 130), (300, y - 90), (520, y - 150)):
            out.append(poly([(px, py), (px + 30, py + 40), (px + 10, py + 32), (px - 8, py + 44), (px - 30, py + 40)],
                            fill=snow))
    return out


def walkway(c, edge):
    return [path("M0,800C160,780 480,790 640,770V850C480,872 160,862 0,884Z", fill=c),
            path("M0,812C160,792 480,802 640,782", fill="none", stroke=edge, stroke_width="6", opacity="0.7")]


def scene(sky, ground, far, near, body_top=(), body_edges=(), walk=None, defs_extra=(), marks=()):
    defs = [lin_grad("s", [(0, sky[0], 1), (1, sky[1], 1)]),
            lin_grad("f", [(0, ground[0], 1), (0.5, ground[1], 1), (1, ground[2], 1)])] + list(defs_extra)
    out = [rect(0, 0, W, 400, fill="url(#s)")]
    out += list(body_top)
    out += hills(far, near, ground[0])
    if walk:
        out += walkway(*walk)
    out += list(marks)
    out += list(body_edges)
    return svg(W, H, out, defs)


def edge_spots(rng, n, kinds):
    # Scenery at the left and right edges and along the bottom, clear of the chests' band.
    spots = []
    for i in range(n):
        side = i % 2
        x = rng.uniform(8, 70) if side == 0 else rng.uniform(570, 632)
        y = rng.choice([rng.uniform(430, 560), rng.uniform(900, 1120)])
        spots.append((x, y))
    for _ in range(n // 2):
        spots.append((rng.uniform(60, 580), rng.uniform(960, 1120)))
    return sorted(spots, key=lambda p: p[1])


def map_svg(i):
    rng = random.Random(1000 + i)
    sun = rad_grad("h", [(0, "#fffbe0", 0.9), (1, "#fffbe0", 0)])
    if i == 1:  # meadow at dusk
        top = [circle(470, 300, 120, fill="url(#h)"), circle(470, 300, 44, fill="#ffb36b", opacity="0.95"),
               cloud(150, 150, 1.0, "#ffd0b0"), cloud(420, 210, 0.7, "#f7b8a8")]
        edges = []
        for x, y in edge_spots(rng, 6, None):
            edges += round_tree(x, y, 0.8, "#6d9a4a")
        return scene(("#6b5ca8", "#ffb38a"), ("#8fb865", "#85ad5c", "#789f52"), "#9d7fa6", "#8ea96a", top, edges,
                     ("#d6b98a", "#e6cfa2"), [sun], dots(rng, 10, 450, 1100, "#fff2b0", 2, 3, "0.5"))
    if i == 2:  # desert
        top = [circle(500, 140, 110, fill="url(#h)"), circle(500, 140, 40, fill="#fff1a8"),
               poly([(380, 330), (450, 230), (520, 330)], fill="#e2b36a", stroke=dark("#e2b36a"), stroke_width="4")]
        edges = []
        for x, y in edge_spots(rng, 6, None):
            edges += cactus(x, y, 0.8) if rng.random() < 0.6 else rock(x, y, 0.8, "#c58b52")
        return scene(("#6fc3f0", "#fbe6b6"), ("#f0d08a", "#ebc67c", "#e2b96c"), "#e7c07c", "#edc985", top, edges,
                     None, [sun], dots(rng, 14, 440, 1100, "#d9a85c", 2, 4, "0.5"))
    if i == 3:  # snow field
        top = mountains("#c9dcef", "#ffffff") + [cloud(140, 140, 0.9), cloud(470, 110, 0.7)]
        edges = []
        for x, y in edge_spots(rng, 6, None):
            edges += pine(x, y, 0.85, "#3f7f6a", "#ffffff")
        return scene(("#9cc6ec", "#eaf4ff"), ("#f4f9ff", "#e8f1fb", "#dce8f5"), "#dce9f7", "#e9f2fc", top,
                     edges + dots(rng, 40, 0, 1140, "#ffffff", 2, 4, "0.8"), ("#cddcee", "#ffffff"))
    if i == 4:  # beach
        top = [circle(120, 140, 100, fill="url(#h)"), circle(120, 140, 36, fill="#fff6c8"),
               rect(0, 300, W, 80, fill="#3fb6d8"), path("M0,310h640", stroke="#bdeeff", stroke_width="5"),
               cloud(460, 170, 0.8)]
        edges = []
        for x, y in edge_spots(rng, 5, None):
            edges += palm(x, y, 0.8)
        return scene(("#55bdf2", "#d9f4ff"), ("#f6e1a6", "#f1d796", "#ebcd86"), "#48bfe0", "#f6e1a6", top, edges,
                     None, [sun], dots(rng, 10, 440, 1100, "#fff7e0", 3, 5, "0.7"))
    if i == 5:  # forest
        top = []
        for k in range(12):
            top += pine(k * 58 + 10, 380 + (k % 3) * 6, 0.9 + (k % 2) * 0.2, "#2f6e45")
        edges = []
        for x, y in edge_spots(rng, 6, None):
            edges += round_tree(x, y, 0.9, "#4f9a4a") if rng.random() < 0.5 else mushroom(x, y, 0.8, "#e2553e")
        return scene(("#7fcbd8", "#d8f0d0"), ("#7fbf5e", "#74b556", "#69aa4e"), "#4f8f55", "#5e9d57", top, edges,
                     ("#b89a66", "#cdb487"))
    if i == 6:  # volcano
        top = [poly([(200, 360), (300, 170), (350, 170), (450, 360)], fill="#6b4a44", stroke=INK, stroke_width="5"),
               path("M300,172q25,-30 50,0", fill="#ff7a2a", stroke=INK, stroke_width="4"),
               circle(330, 120, 34, fill="#8a7a78", opacity="0.6"), circle(360, 80, 26, fill="#9a8a88", opacity="0.5"),
               path("M312,176q6,60 -12,120", stroke="#ff8a2a", stroke_width="9")]
        edges = []
        for x, y in edge_spots(rng, 6, None):
            edges += rock(x, y, 0.9, "#5a4440")
        return scene(("#3d2a3a", "#e46a3a"), ("#8a6a58", "#7f604f", "#735646"), "#5a4246", "#7a5c4c", top, edges,
                     ("#5a3c30", "#ff8a3a"), [], dots(rng, 12, 440, 1100, "#ffb347", 2, 3, "0.6"))
    if i == 7:  # candy land
        top = [cloud(130, 150, 1.0, "#ffd6f0"), cloud(450, 200, 0.8, "#d8f0ff")]
        for k, c in enumerate(("#ff6fa8", "#7fd6ff", "#ffd34d", "#b98bff")):
            top.append(circle(90 + k * 150, 330, 46, fill=c, stroke=INK, stroke_width="4"))
        edges = []
        cols = ["#ff4f8b", "#4fc3f7", "#5ff0a8", "#c98bff", "#ffd34d"]
        for j, (x, y) in enumerate(edge_spots(rng, 6, None)):
            edges += lollipop(x, y, 0.8, cols[j % len(cols)])
        return scene(("#ffb3d9", "#fff0f8"), ("#ffd9ec", "#ffcfe6", "#ffc4df"), "#ffc0dc", "#ffe1ef", top, edges,
                     ("#fff6fb", "#ff9cc8"), [], dots(rng, 18, 440, 1100, "#ff9ac6", 3, 5, "0.55"))
    if i == 8:  # night sky
        top = stars(rng, 40, 10, 330) + [circle(480, 130, 46, fill="#fff4c2"), circle(500, 118, 40, fill="#2c3a74")]
        edges = []
        for x, y in edge_spots(rng, 6, None):
            edges += round_tree(x, y, 0.8, "#2d5a4a", "#4a3a2a")
        return scene(("#141c44", "#3c4f93"), ("#3e6a5a", "#36604f", "#2f5646"), "#2a3f6a", "#365a52", top, edges,
                     ("#5a6a7a", "#8a9aae"), [], dots(rng, 12, 440, 1100, "#f6ff9a", 2, 3, "0.7"))
    if i == 9:  # autumn
        top = [circle(140, 150, 90, fill="url(#h)"), circle(140, 150, 34, fill="#ffe6a0"), cloud(450, 160, 0.8)]
        edges = []
        for j, (x, y) in enumerate(edge_spots(rng, 6, None)):
            edges += round_tree(x, y, 0.9, ("#e2753a", "#d8a23a", "#c94f33")[j % 3])
        return scene(("#8ac4e6", "#fbe6c4"), ("#d7b56a", "#cfa95f", "#c49d55"), "#cf8a4c", "#d3a45e", top, edges,
                     ("#b98a5a", "#d8b083"), [sun], dots(rng, 18, 440, 1100, "#d9622f", 3, 5, "0.55"))
    if i == 10:  # swamp
        top = [cloud(150, 150, 1.0, "#cfd8c0", "0.7"), cloud(460, 200, 0.8, "#cfd8c0", "0.7")]
        edges = []
        for x, y in edge_spots(rng, 6, None):
            edges += [ellipse(x, y, 34, 10, fill="#4f7a5a", stroke=INK, stroke_width="3")] + mushroom(x, y - 4, 0.6, "#9a6abf")
        return scene(("#8aa88f", "#d9e2c0"), ("#7b9a5a", "#718f52", "#66844a"), "#5f7d5a", "#6f8d58", top, edges,
                     ("#4f7a6a", "#7faa8a"), [], dots(rng, 14, 440, 1100, "#d8f07a", 2, 3, "0.6"))
    if i == 11:  # crystal cave
        top = [path("M0,0H640V120C560,180 520,90 440,150C380,200 300,110 220,160C150,200 80,120 0,170Z",
                    fill="#2a2246", stroke=INK, stroke_width="5")]
        for k in range(6):
            top += crystal(50 + k * 110, 360, 1.0 + (k % 2) * 0.3, ("#7fe0ff", "#c98bff", "#5ff0c8")[k % 3])
        edges = []
        for j, (x, y) in enumerate(edge_spots(rng, 6, None)):
            edges += crystal(x, y, 0.8, ("#7fe0ff", "#c98bff", "#ff8ad8")[j % 3])
        return scene(("#2f2a5a", "#6a5aa8"), ("#5a5282", "#524a78", "#4a426e"), "#3f3870", "#4f4880", top, edges,
                     ("#6a629a", "#9a90d0"), [], dots(rng, 16, 440, 1100, "#bff4ff", 2, 3, "0.6"))
    if i == 12:  # sky islands
        top = []
        for x, y, s in ((120, 200, 1.0), (470, 140, 0.8), (360, 300, 0.6)):
            top += [path("M%d,%dh%dl-%d,%dq-%d,%d -%d,0Z" % (x - 70 * s, y, 140 * s, 30 * s, 40 * s, 40 * s, 30 * s,
                                                            40 * s), fill="#a77a50", stroke=INK, stroke_width="4"),
                    rect(x - 72 * s, y - 12 * s, 144 * s, 16 * s, 8 * s, fill="#8fd46a", stroke=INK, stroke_width="4")]
        top += [cloud(280, 100, 0.9), cloud(560, 260, 0.6)]
        edges = []
        for x, y in edge_spots(rng, 6, None):
            edges.append(cloud(x, y, 0.6, "#ffffff", "0.8"))
        return scene(("#6ec0ff", "#e8f7ff"), ("#b6e3a0", "#abdb93", "#9fd286"), "#d8eeff", "#c2e8b0", top, edges,
                     ("#e6f4ff", "#ffffff"))
    if i == 13:  # cherry blossom
        top = [circle(500, 150, 100, fill="url(#h)"), cloud(150, 160, 0.9, "#fff0f6")] + mountains("#c7b8e0", "#ffffff")
        edges = []
        for x, y in edge_spots(rng, 6, None):
            edges += round_tree(x, y, 0.9, "#ffb7d5", "#7a4a3a")
        return scene(("#9fd0f5", "#fde8f2"), ("#a9d98a", "#9fd07f", "#94c674"), "#c7b8e0", "#b8dc9a", top, edges,
                     ("#e8d2b0", "#f6e6cc"), [sun], dots(rng, 24, 440, 1100, "#ffc4dc", 3, 4, "0.7"))
    if i == 14:  # lavender fields
        top = [circle(150, 150, 100, fill="url(#h)"), circle(150, 150, 36, fill="#fff2c0"), cloud(470, 180, 0.8)]
        edges = []
        for k in range(10):
            y = 900 + k * 24
            edges.append(path("M0,%dC200,%d 440,%d 640,%d" % (y, y - 14, y + 14, y), stroke="#9a6ad0", stroke_width="9",
                              opacity="0.8"))
        return scene(("#8fc7f2", "#f2e6fb"), ("#b4d88e", "#a9cf84", "#9ec67a"), "#b59ad8", "#a8cf8a", top, edges,
                     ("#d6c29a", "#eadbb8"), [sun], dots(rng, 16, 440, 880, "#b58be0", 3, 4, "0.6"))
    if i == 15:  # glacier
        top = mountains("#a8d8f0", "#ffffff") + [cloud(140, 120, 0.8)]
        edges = []
        for j, (x, y) in enumerate(edge_spots(rng, 6, None)):
            edges += crystal(x, y, 0.9, "#bdeeff")
        return scene(("#5aa8e0", "#d6f2ff"), ("#d8f0fb", "#cbe8f7", "#bee0f2"), "#b8e2f5", "#d4eefa", top, edges,
                     ("#a8d4ee", "#e8f8ff"), [], dots(rng, 10, 440, 1100, "#ffffff", 2, 4, "0.8"))
    if i == 16:  # jungle
        top = []
        for k in range(8):
            top += round_tree(k * 86 + 20, 390, 1.2, ("#2f8a3f", "#3f9b47")[k % 2])
        edges = []
        for x, y in edge_spots(rng, 6, None):
            edges += palm(x, y, 0.8)
        return scene(("#7ad0c0", "#dff5d0"), ("#6fb850", "#64ac48", "#5aa040"), "#3a8a4a", "#58a048", top, edges,
                     ("#9a7a4a", "#b89a66"), [], dots(rng, 14, 440, 1100, "#ff6f8a", 3, 4, "0.6"))
    if i == 17:  # moon surface
        top = stars(rng, 44, 10, 330) + [circle(480, 150, 60, fill="#5fa8ff", stroke=INK, stroke_width="4"),
                                          path("M450,130q20,-10 30,10q10,20 30,5", fill="#5fd07a", opacity="0.9")]
        marks = [ellipse(rng.uniform(40, 600), rng.uniform(460, 1100), rng.uniform(14, 30), rng.uniform(5, 9),
                         fill="#9a98a8", opacity="0.6") for _ in range(12)]
        edges = []
        for x, y in edge_spots(rng, 5, None):
            edges += rock(x, y, 0.8, "#8a889a")
        return scene(("#0e1230", "#2a2f5a"), ("#c8c6d4", "#bdbbca", "#b1afc0"), "#6a6a88", "#aeacbd", top, edges,
                     None, [], marks)
    if i == 18:  # coral reef
        top = [path("M0,%dh640" % y, stroke="#bff0ff", stroke_width="3", opacity="0.4") for y in (60, 140, 220)]
        top += dots(rng, 20, 20, 360, "#e8fbff", 4, 8, "0.5")
        edges = []
        for j, (x, y) in enumerate(edge_spots(rng, 6, None)):
            c = ("#ff7a8a", "#ffb347", "#c98bff")[j % 3]
            edges += [path("M%d,%dv-50m0,20l-18,-22m18,8l16,-24" % (x, y), stroke=INK, stroke_width="14"),
                      path("M%d,%dv-50m0,20l-18,-22m18,8l16,-24" % (x, y), stroke=c, stroke_width="9")]
        return scene(("#1f7fc0", "#7fd6f0"), ("#f0dca6", "#e8d298", "#dec68a"), "#3fa0c8", "#e8d8a8", top, edges,
                     None, [], dots(rng, 12, 440, 1100, "#ffffff", 3, 5, "0.5"))
    if i == 19:  # golden palace
        top = [rect(220, 220, 200, 140, fill="#f6d36a", stroke=INK, stroke_width="5"),
               poly([(200, 225), (320, 130), (440, 225)], fill="#e0a83a", stroke=INK, stroke_width="5"),
               rect(300, 290, 40, 70, 20, fill="#b0702a", stroke=INK, stroke_width="4"),
               rect(120, 260, 60, 100, fill="#f6d36a", stroke=INK, stroke_width="4"),
               rect(460, 260, 60, 100, fill="#f6d36a", stroke=INK, stroke_width="4"),
               poly(star_path(320, 110, 16, 7), fill="#fff6b0", stroke=INK, stroke_width="3")]
        edges = []
        for x, y in edge_spots(rng, 6, None):
            edges += round_tree(x, y, 0.7, "#5aa852")
        return scene(("#f0b860", "#fff3c8"), ("#e6d08a", "#dcc47c", "#d2b86e"), "#e7c88a", "#e2cc88", top, edges,
                     ("#f2e2b0", "#fff2c8"), [], dots(rng, 14, 440, 1100, "#fff6b0", 2, 4, "0.7"))
    # 20: aurora land
    top = stars(rng, 30, 10, 330)
    for k, c in enumerate(("#5ff0a8", "#7fd6ff", "#c98bff")):
        y = 110 + k * 50
        top.append(path("M-20,%dC120,%d 260,%d 380,%dS560,%d 660,%d" % (y, y - 60, y + 50, y, y - 60, y + 10),
                        stroke=c, stroke_width="22", opacity="0.45"))
    top += mountains("#4a5a8a", "#e8f0ff")
    edges = []
    for x, y in edge_spots(rng, 6, None):
        edges += pine(x, y, 0.85, "#2f5a5a", "#e8f0ff")
    return scene(("#0f1a3a", "#3a4f8a"), ("#e6eefa", "#d9e4f5", "#ccd9ef"), "#3a4a7a", "#dfe8f6", top, edges,
                 ("#b8c8e8", "#ffffff"), [], dots(rng, 12, 440, 1100, "#9ff0d0", 2, 3, "0.6"))


# --- the shop's pictures ----------------------------------------------------------------------


def bag_svg():
    out = [ellipse(70, 128, 48, 8, fill=INK, opacity="0.2"),
           path("M30,60Q20,120 40,126H100Q120,120 110,60Z", fill="#c9803f", stroke=INK, stroke_width="6"),
           path("M40,66Q34,110 46,118", stroke="#e6a865", stroke_width="6"),
           path("M36,60Q70,44 104,60L96,44Q70,34 44,44Z", fill="#a8642c", stroke=INK, stroke_width="6"),
           path("M52,42Q70,10 88,42", fill="none", stroke=INK, stroke_width="7"),
           rect(58, 78, 24, 22, 5, fill="#ffd34d", stroke=INK, stroke_width="4"),
           path("M70,84v10", stroke=INK, stroke_width="4"),
           path("M100,30l4,-10 4,10 10,4 -10,4 -4,10 -4,-10 -10,-4Z", fill="#fff3b0", stroke=INK, stroke_width="2.5")]
    return svg(140, 140, out)


def key_shape(x, y, s, rot):
    return ('<g transform="translate(%d,%d) rotate(%d) scale(%.2f)">' % (x, y, rot, s) +
            circle(0, -22, 16, fill="#ffcf3f", stroke=INK, stroke_width="5") +
            circle(0, -22, 6, fill="#8a5a12") +
            rect(-5, -8, 10, 44, 3, fill="#ffcf3f", stroke=INK, stroke_width="5") +
            rect(4, 18, 12, 7, 2, fill="#ffcf3f", stroke=INK, stroke_width="4") +
            rect(4, 28, 9, 6, 2, fill="#ffcf3f", stroke=INK, stroke_width="4") + "</g>")


def key_bundle_svg():
    out = [ellipse(70, 128, 48, 8, fill=INK, opacity="0.2"),
           key_shape(46, 70, 1.1, -28), key_shape(94, 70, 1.1, 28), key_shape(70, 62, 1.25, 0),
           path("M40,104Q70,118 100,104", stroke="#c0392b", stroke_width="10"),
           path("M40,104Q70,118 100,104", stroke="#ff6b5a", stroke_width="5"),
           path("M112,26l4,-10 4,10 10,4 -10,4 -4,10 -4,-10 -10,-4Z", fill="#fff3b0", stroke=INK, stroke_width="2.5")]
    return svg(140, 140, out)


def glow_svg():
    defs = [rad_grad("g", [(0, "#fff6c0", 0.95), (0.55, "#ffd34d", 0.55), (1, "#ffb000", 0)])]
    out = [circle(60, 60, 58, fill="url(#g)")]
    for a in range(0, 360, 45):
        r = math.radians(a)
        out.append(path("M%d,%dL%d,%d" % (60 + 30 * math.cos(r), 60 + 30 * math.sin(r), 60 + 56 * math.cos(r),
                                          60 + 56 * math.sin(r)), stroke="#fff3b0", stroke_width="5", opacity="0.7"))
    return svg(120, 120, out, defs)


def particle_svg():
    defs = [rad_grad("g", [(0, "#ffffff", 0.9), (0.5, "#fff0a0", 0.5), (1, "#ffd34d", 0)])]
    out = [circle(90, 90, 70, fill="url(#g)")]
    for k, (x, y, r) in enumerate(((90, 22, 16), (150, 70, 12), (136, 146, 14), (40, 146, 12), (28, 66, 14),
                                   (90, 90, 22))):
        out.append(poly(star_path(x, y, r, r * 0.45, 4, -90 + k * 10), fill="#fff6b0", stroke="#e09b12",
                        stroke_width="2.5"))
    return svg(180, 180, out, defs)


def pictures():
    out = {"map/map_%d.svg" % i: map_svg(i) for i in range(1, 21)}
    out["shop/inven_bag.svg"] = bag_svg()
    out["shop/magic_key_bundle.svg"] = key_bundle_svg()
    out["shop/magic_key_glow.svg"] = glow_svg()
    out["shop/levelup_particle.svg"] = particle_svg()
    return out


if __name__ == "__main__":
    sys.exit(A.run("make_maps", pictures(), ART, sys.argv, max_bytes=MAX_BYTES))
