#!/usr/bin/env python3
"""Writes the 156 artifact icons under assets/art/item (item_000.svg ... item_155.svg).

Artifact id = 6 * grade + 2 * chest type + drop: grade 0..25, type 0 land, 1 sky, 2 devil; drop 0 is
the grade's first artifact (it raises gold per tap, so it leans to things you swing or wear), drop 1
the second (gold per second: things that work while you wait). Each icon is a relic of its chest's
theme, and like the chests it grows richer with the grade: plain wood and iron first, cut gems from
the eleventh grade (index 10), a glow ring from the nineteenth and a strong aura on the last two.

The drawing style is make_art.py's (one dark outline, flat warm fills, a soft white shine), and the
same loader limits hold: plain shapes, paths, gradients in percent, opacity and transforms only.

Each icon is drawn from its record in tools/artifacts.json (id, English name, picture description,
drawing, look, and the name in the thirteen other languages); the same records write the names into
tools/keys/artifacts.json, from which tools/merge_keys.py fills the localization files. To rename an
artifact or change its picture, edit its record so the two still agree, then run this tool and
merge_keys.py.

Usage:
  tools/make_items.py           write every icon and the name keys (unchanged files are left alone)
  tools/make_items.py --check   verify the table is whole, the name keys and the fourteen
                                localization files show its names, and every icon exists, is a
                                well-formed small SVG and is up to date
  tools/make_items.py --check-table FILE   verify only the records of FILE
"""

import json
import math
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as A  # noqa: E402  (shared palette, helpers and the loader checks)
from make_art import INK, n, path, rect, circle, ellipse, poly, group, star_path, dark, light  # noqa: E402

OUT = os.path.join(A.ART, "item")
GRADES = 26
KINDS = ("land", "sky", "devil")
SW = 4.5  # silhouette line of a 100 px icon
SD = 3  # line of the parts inside the silhouette

# Materials
WOOD, PINE, OAK, BARK = "#c98b4e", "#e3aa60", "#a8652f", "#7a4a24"
STONE, IRON, STEEL, SILVER = "#a39d93", "#8b939e", "#b9c6d4", "#e3e9f0"
COPPER, BRONZE, GOLD, GOLD_D = "#dd8550", "#cf9a45", "#ffd23f", "#d99a1a"
LEATHER, BURLAP, PARCH, WAX = "#8a5a2b", "#d9b77e", "#f3e3bb", "#fff1d6"
GLASS, CREAM, VELVET = "#e4f4ff", "#fff8e8", "#c0283f"
BONE, CHAR, LAVA, EMBER = "#efe4c8", "#4b3d36", "#ff5a1f", "#ffb02e"
BLOOD, VENOM, SOUL, BRIM = "#b3172f", "#8bd631", "#6ff0e6", "#f0cf45"
SKYBLUE, ROSE, NIGHT = "#9fd6ff", "#ff9fc0", "#2b3a7a"
LEAF, LEAF_D = "#4fbf5a", "#2f8f46"
FLAME_O, FLAME_I = "#ff8a2a", "#ffe066"

SPARKLE_FILL = {"land": "#fff1a0", "sky": "#ffffff", "devil": "#ffc06a"}


# ----------------------------------------------------------------------------------------------
# Small drawing helpers on top of make_art's


def sh(d, fill, sw=SW, **kw):
    """A filled shape with the ink outline."""
    return path(d, fill=fill, stroke=INK, stroke_width=n(sw), **kw)


def ln(d, col, w, **kw):
    return path(d, stroke=col, stroke_width=n(w), **kw)


def hi(d, w=2.6, op="0.6"):
    """The soft white shine along a lit edge."""
    return path(d, stroke="#ffffff", stroke_width=n(w), opacity=op)


def bar(d, col, w, sw=SD):
    """A thick line (handle, chain, frame) with its own outline."""
    return path(d, stroke=INK, stroke_width=n(w + 2 * sw)) + path(d, stroke=col, stroke_width=n(w))


def loop(cx, cy, r, col, w, sw=SD):
    """A ring drawn as two strokes, so the hole stays transparent."""
    return (circle(cx, cy, r, fill="none", stroke=INK, stroke_width=n(w + 2 * sw)) +
            circle(cx, cy, r, fill="none", stroke=col, stroke_width=n(w)))


def oval_loop(cx, cy, rx, ry, col, w, sw=SD, **kw):
    return (ellipse(cx, cy, rx, ry, fill="none", stroke=INK, stroke_width=n(w + 2 * sw), **kw) +
            ellipse(cx, cy, rx, ry, fill="none", stroke=col, stroke_width=n(w), **kw))


def blob(circles, fill, sw=SW):
    """Overlapping circles with one outline around their union (clouds, foliage, coin heaps)."""
    return (group([circle(x, y, r + sw / 2) for x, y, r in circles], fill=INK) +
            group([circle(x, y, r) for x, y, r in circles], fill=fill))


def rr(x, y, w, h, r, fill, sw=SD, **kw):
    return rect(x, y, w, h, r, fill=fill, stroke=INK, stroke_width=n(sw), **kw)


def rot(items, a, cx=50, cy=50):
    return group(items, transform="rotate(%s %s %s)" % (n(a), n(cx), n(cy)))


def move(items, dx, dy, s=1.0):
    tr = "translate(%s,%s)" % (n(dx), n(dy))
    if s != 1.0:
        tr += " scale(%s)" % n(s)
    return group(items, transform=tr)


def mirror(items, cx=50):
    """The same parts flipped about the vertical line x = cx."""
    return group(items, transform="translate(%s,0) scale(-1,1)" % n(2 * cx))


def drop(cx, bot, w, h):
    """A teardrop standing on its round bottom (candle flames, soul fire)."""
    top = bot - h
    r = w / 2
    return "M%s,%sC%s,%s %s,%s %s,%sA%s,%s 0 0 1 %s,%sC%s,%s %s,%s %s,%sZ" % (
        n(cx), n(top), n(cx + w * 0.12), n(top + h * 0.35), n(cx + r), n(top + h * 0.45), n(cx + r), n(bot - r),
        n(r), n(r), n(cx - r), n(bot - r), n(cx - r), n(top + h * 0.45), n(cx - w * 0.12), n(top + h * 0.35),
        n(cx), n(top))


def fire(cx, bot, w, h, outer=FLAME_O, inner=FLAME_I, sw=2.6):
    return (path(drop(cx, bot, w, h), fill=outer, stroke=INK, stroke_width=n(sw)) +
            path(drop(cx, bot - h * 0.06, w * 0.52, h * 0.6), fill=inner))


def blaze(cx, base, w, h, outer=FLAME_O, inner=FLAME_I, sw=3):
    """A wide flat-bottomed fire of three tongues (braziers, flaming heads)."""
    d = A.flame(cx - w * 0.3, base, w * 0.5, h * 0.7) + A.flame(cx + w * 0.3, base, w * 0.5, h * 0.7) + \
        A.flame(cx, base, w * 0.62, h)
    d2 = A.flame(cx - w * 0.3, base, w * 0.26, h * 0.42) + A.flame(cx + w * 0.3, base, w * 0.26, h * 0.42) + \
        A.flame(cx, base, w * 0.34, h * 0.62)
    return path(d, fill=outer, stroke=INK, stroke_width=n(sw)) + path(d2, fill=inner)


def star(cx, cy, r, fill, sw=2.4, k=0.45, points=5, rot_=-90):
    return poly(star_path(cx, cy, r, r * k, points, rot_), fill=fill, stroke=INK, stroke_width=n(sw))


def coin(cx, cy, rx, ry, fill=GOLD, sw=2.6):
    return ellipse(cx, cy, rx, ry, fill=fill, stroke=INK, stroke_width=n(sw)) + \
        ellipse(cx, cy, rx * 0.55, ry * 0.5, fill="none", stroke=dark(fill, 0.25), stroke_width="1.6")


def coin_face(cx, cy, r, fill=GOLD):
    return (circle(cx, cy, r, fill=fill, stroke=INK, stroke_width=n(SD)) +
            circle(cx, cy, r * 0.66, fill="none", stroke=dark(fill, 0.25), stroke_width="2.2") +
            hi("M%s,%sA%s,%s 0 0 1 %s,%s" % (n(cx - r * 0.55), n(cy - r * 0.35), n(r * 0.7), n(r * 0.7),
                                              n(cx + r * 0.1), n(cy - r * 0.65)), 2))


def cab(cx, cy, r, col, sw=2.2):
    """A round polished stone (eyes, orbs, cabochons)."""
    return circle(cx, cy, r, fill=col, stroke=INK, stroke_width=n(sw)) + \
        circle(cx - r * 0.35, cy - r * 0.35, r * 0.32, fill="#ffffff", opacity="0.8")


def glass_grad(c, col, tint=GLASS):
    """A glass or crystal fill, bright at the upper left."""
    return c.grad("r", [(0, "#ffffff", 1), (0.55, tint, 1), (1, col, 1)], cx=0.35, cy=0.3, r=0.75)


# ----------------------------------------------------------------------------------------------
# The drawing context of one icon


class Ctx:
    def __init__(self, kind, g, look):
        self.kind, self.g = kind, g
        self.m = look.get("m", GOLD)  # main material
        self.a = look.get("a", GOLD_D)  # trim
        self.h = look.get("h", WOOD)  # handle or second material
        self.x = look.get("x", "#ffffff")  # an extra colour a drawing may use (liquid, sand, fire)
        self.v = look.get("v", 0)  # the drawing's variant
        self.defs = []
        p = A.TABLES[kind][g]
        self.pearl = bool(p.get("pearl"))
        self.gc = [A.gem_colour(p, i) for i in range(gem_count(g))]
        self.gem = look.get("gem") or (self.gc[0] if self.gc else None)
        self.glow = A.GLOW[kind]
        self.core = A.GLOW_CORE[kind]

    def grad(self, kind, items, **kw):
        gid = "g%d" % len(self.defs)
        if kind == "r":
            self.defs.append(A.rad_grad(gid, items, **kw))
        else:
            self.defs.append(A.lin_grad(gid, items, **kw))
        return "url(#%s)" % gid

    def gems(self, spots, sw=2):
        """Cut gems on the first spots, as many as the grade has; a spot is (x, y, r)."""
        k = min(len(spots), len(self.gc))
        if not k:
            return ""
        grow = 1 + max(0, self.g - 10) * 0.025
        items = [(x, y, r * grow, self.gc[i]) for i, (x, y, r) in enumerate(spots[:k])]
        if self.pearl:
            return "".join(A.pearl(x, y, r * 0.9, c) for x, y, r, c in items)
        return A.gems(items, sw)


def gem_count(g):
    if g < 10:
        return 0
    for limit, count in ((14, 1), (18, 2), (22, 3), (24, 4)):
        if g < limit:
            return count
    return 5


# ----------------------------------------------------------------------------------------------
# Things you swing or wear (drawn upright, then tilted)


def grip(x, y0, y1, w, col):
    """A wrapped handle."""
    out = rr(x - w / 2, y0, w, y1 - y0, w * 0.4, col)
    d = "".join("M%s,%sl%s,3" % (n(x - w / 2 + 0.5), n(y), n(w - 1)) for y in range(int(y0) + 4, int(y1) - 2, 6))
    return out + ln(d, dark(col, 0.35), 1.8)


def d_sword(c):
    v = c.v
    blade = ("M50,-2L58,10V64H42V10Z", "M50,-4L59,8L56.5,62H43.5L41,8Z", "M50,-6L63,6L61,60H39L37,6Z",
             "M50,-6C57,2 54,8 59,14C54,22 60,28 58,36C54,44 60,50 58,60H42C40,50 46,44 42,36C40,28 46,22 41,14"
             "C46,8 43,2 50,-6Z")[v]
    out = [sh(blade, c.m), ln("M50,8V56", dark(c.m, 0.3), 2.4), hi("M45.5,12V58" if v != 3 else "M46,12V30")]
    if v == 0:
        out.append(rr(30, 62, 40, 9, 4, c.a))
    elif v == 1 or v == 3:
        out.append(sh("M26,56Q38,68 50,63Q62,68 74,56L76,64Q62,78 50,72Q38,78 24,64Z", c.a, SD))
    else:
        out.append(sh("M50,58C40,58 26,54 14,40C18,56 26,66 38,70H62C74,66 82,56 86,40C74,54 60,58 50,58Z", c.a, SD))
        out.append(ln("M24,52C30,58 36,61 42,62M76,52C70,58 64,61 58,62", dark(c.a, 0.35), 1.8))
    out.append(grip(50, 70, 91, 11, c.h))
    out.append(circle(50, 96, 6.5, fill=c.a, stroke=INK, stroke_width=n(SD)))
    out.append(c.gems([(50, 67, 5), (50, 96.5, 3.6), (50, 48, 3.6)]))
    if c.x != "#ffffff":  # a burning blade
        out.append(path(A.flame(50, 58, 14, 46) + A.flame(44, 44, 8, 24) + A.flame(56, 40, 8, 24), fill=c.x,
                        opacity="0.85"))
        out.append(hi("M45.5,12V58"))
    return [rot(out, 45)]


def d_dagger(c):
    if c.v == 0:
        blade = "M50,6L60,24L58,60H42L40,24Z"
        shine = "M45,24V56"
    elif c.v == 1:
        blade = ("M50,2C58,8 52,14 59,20C60,26 52,30 58,38C61,46 55,50 57,60H43C45,50 39,46 42,38"
                 "C48,30 40,26 41,20C48,14 42,8 50,2Z")
        shine = "M46,28V34"
    else:  # a bone or fang blade, curved
        blade = "M46,4C62,14 64,40 58,60H42C46,44 48,24 46,4Z"
        shine = "M50,18C53,30 52,44 50,56"
    out = [sh(blade, c.m), hi(shine)]
    if c.v != 2:
        out.append(ln("M50,16V56", dark(c.m, 0.3), 2.2))
    out.append(sh("M28,55C24,61 30,67 36,64H64C70,67 76,61 72,55C68,59 64,59 60,59H40C36,59 32,59 28,55Z", c.a, SD))
    out.append(grip(50, 64, 85, 11, c.h))
    out.append(circle(50, 90, 6, fill=c.a, stroke=INK, stroke_width=n(SD)))
    out.append(c.gems([(50, 61.5, 4.5), (50, 90.5, 3.4)]))
    if c.x != "#ffffff":  # poison on the edge
        out.append(path(drop(58, 74, 6, 12), fill=c.x, stroke=INK, stroke_width="2"))
    return [rot(out, -45)]


def d_axe(c):
    out = [rr(45.5, 10, 9, 86, 4, c.h), grip(50, 74, 96, 10, dark(c.h, 0.15))]
    left = "M44,16C34,14 24,10 15,4C8,20 8,42 15,58C24,52 34,48 44,46Z"
    out.append(sh(left, c.m))
    out.append(ln("M18,12C13,24 13,38 18,50", light(c.m, 0.55), 3))
    if c.v == 1:
        out.append(mirror([sh(left, c.m), ln("M18,12C13,24 13,38 18,50", light(c.m, 0.55), 3)]))
    else:
        out.append(sh("M56,20L70,30L56,40Z", c.m, SD))
    out.append(rr(41, 12, 18, 38, 4, c.a))
    out.append(group([circle(50, 20, 2.2), circle(50, 42, 2.2)], fill=light(c.a, 0.4), stroke=INK,
                     stroke_width="1.5"))
    out.append(c.gems([(50, 31, 5.5), (22, 31, 4), (78, 31, 4)]))
    return [rot(out, 30, 50, 52)]


def d_hammer(c):
    out = [grip(50, 34, 96, 10, c.h)]
    if c.v == 0:  # a wooden mallet
        out += [rr(18, 10, 64, 30, 9, c.m, SW), rect(28, 10, 7, 30, fill=dark(c.m, 0.2)),
                rect(65, 10, 7, 30, fill=dark(c.m, 0.2)), rr(18, 10, 64, 30, 9, "none", SW),
                hi("M24,17H76", 3)]
    elif c.v == 1:  # a war hammer: a face and a spike
        out += [sh("M54,14H70L88,25L70,36H54Z", c.m), rr(14, 10, 30, 30, 5, c.m, SW), hi("M19,16V34", 3),
                rr(38, 6, 24, 38, 5, c.a)]
        out.append(group([circle(50, 14, 2.2), circle(50, 36, 2.2)], fill=light(c.a, 0.4), stroke=INK,
                         stroke_width="1.5"))
    else:  # a titan's maul with glowing runes
        out += [rr(10, 4, 80, 38, 8, c.m, SW), rr(10, 4, 14, 38, 6, c.a), rr(76, 4, 14, 38, 6, c.a),
                ln("M36,14l6,8 -6,8M64,14l-6,8 6,8M50,12V32", c.x, 3), hi("M28,10H72", 3)]
    out.append(c.gems([(50, 25, 6), (17, 23, 4), (83, 23, 4)]))
    return [rot(out, -32, 50, 52)]


def d_pickaxe(c):
    out = [grip(50, 22, 98, 10, c.h),
           sh("M6,38C22,10 78,10 94,38C78,28 22,28 6,38Z", c.m),
           hi("M18,26C30,18 42,16 50,16", 2.6),
           rr(42, 14, 16, 20, 4, c.a)]
    if c.x != "#ffffff":  # the ends glow like embers
        out.append(path("M6,38C10,32 14,28 18,26L20,31C15,33 10,35 6,38ZM94,38C90,32 86,28 82,26L80,31"
                        "C85,33 90,35 94,38Z", fill=c.x))
    out.append(c.gems([(50, 24, 5)]))
    return [rot(out, 28, 50, 54)]


def d_mace(c):
    out = [grip(50, 52, 96, 10, c.h), rr(42, 44, 16, 10, 4, c.a)]
    if c.v == 0:  # flanged
        out.append(poly(star_path(50, 28, 25, 15, 8, -90), fill=dark(c.m, 0.15), stroke=INK, stroke_width=n(SD)))
        out.append(circle(50, 28, 17, fill=c.m, stroke=INK, stroke_width=n(SW)))
    else:  # spiked, or thorned, or burning
        if c.v == 2:
            out.append(blaze(50, 30, 52, 34, c.x, FLAME_I))
        out.append(poly(star_path(50, 28, 28, 15, 10, -90), fill=c.a, stroke=INK, stroke_width=n(SD)))
        out.append(circle(50, 28, 17, fill=c.m, stroke=INK, stroke_width=n(SW)))
    out.append(hi("M38,24C40,18 44,15 48,14", 3))
    out.append(c.gems([(50, 29, 6), (40, 33, 3.4), (60, 33, 3.4)]))
    return [rot(out, 28, 50, 52)]


def d_spear(c):
    out = [rr(47, 30, 6, 72, 3, c.h)]
    if c.v == 0:  # a leaf blade
        out += [sh("M50,-6C61,6 62,20 50,34C38,20 39,6 50,-6Z", c.m), ln("M50,2V28", dark(c.m, 0.3), 2),
                hi("M45,8C43,14 43,20 46,26")]
    elif c.v == 1:  # a halberd
        out += [sh("M50,-8L56,8V40H44V8Z", c.m),
                sh("M56,14C68,12 78,8 86,2C92,16 92,34 84,46C76,40 66,38 56,36Z", c.m),
                sh("M44,18L30,24L44,30Z", c.m, SD), hi("M84,10C88,20 88,30 84,40", 2.4)]
    elif c.v == 3:  # a glaive: a long blade with one curved edge
        out += [sh("M46,34V6C46,-2 50,-8 54,-12C64,0 66,18 56,34Z", c.m), ln("M50,4V30", dark(c.m, 0.3), 2),
                hi("M58,2C62,10 62,20 58,28", 2.2)]
    else:  # a jagged blade
        out += [sh("M50,-8L60,4L54,8L62,18L54,22L58,34H42L46,22L38,18L46,8L40,4Z", c.m),
                ln("M50,2V30", dark(c.m, 0.3), 2)]
    out += [rr(43, 32, 14, 9, 4, c.a), rr(44, 96, 12, 7, 3, c.a)]
    if c.v != 1:
        out.append(path("M44,41C40,50 42,58 38,64M56,41C60,50 58,58 62,64", stroke=c.x if c.x != "#ffffff" else VELVET,
                        stroke_width="3"))
    out.append(c.gems([(50, 36.5, 4.2), (50, 18, 4)]))
    return [rot(out, 38, 50, 50)]


def d_trident(c):
    if c.v == 1:  # a two-pronged fork
        head = "M28,8L34,0L40,8V32H60V8L66,0L72,8V34C72,42 66,46 58,46H42C34,46 28,42 28,34Z"
        tips = ""
    else:
        head = "M26,6L33,18V30H45V12L50,0L55,12V30H67V18L74,6V34C74,42 68,46 60,46H40C32,46 26,42 26,34Z"
        tips = "M26,6l-4,10 4,3ZM74,6l4,10 -4,3Z"
    out = [rr(47, 42, 6, 62, 3, c.h), sh(head, c.m), path(tips, fill=c.m, stroke=INK, stroke_width="2") if tips else "",
           rr(42, 44, 16, 9, 4, c.a), hi("M30,14V34" if c.v != 1 else "M34,14V34", 2.2)]
    out.append(c.gems([(50, 38, 5), (50, 48.5, 3.5)]))
    if c.pearl:
        out.append(A.pearl(50, 38, 5, "#fff7f0"))
    return [rot(out, 30, 50, 52)]


def d_scepter(c):
    out = [sh("M46,46H54L53,94H47Z", c.m), rr(43, 62, 14, 6, 3, c.a), rr(43, 78, 14, 6, 3, c.a),
           circle(50, 96, 5, fill=c.a, stroke=INK, stroke_width=n(SD))]
    if c.v == 2:  # wings either side of the orb
        out.append(move([A.wings(72, 38, 0.62, "#ffffff", SKYBLUE, 10)], -15, 0))
    out.append(sh("M36,46H64L57,36H43Z", c.a, SD))
    orb = c.gem or c.x
    if c.v == 3:  # horns curling round the stone
        out.append(sh("M40,40C28,34 26,18 34,6C34,18 40,26 48,30Z", c.h, SD))
        out.append(mirror([sh("M40,40C28,34 26,18 34,6C34,18 40,26 48,30Z", c.h, SD)]))
    elif c.v == 1:  # a fleur on top
        out.append(sh("M50,2C58,8 58,16 50,20C42,16 42,8 50,2Z", c.m, SD))
        out.append(sh("M36,12C44,12 48,18 46,24L40,22C36,20 34,16 36,12ZM64,12C56,12 52,18 54,24L60,22"
                      "C64,20 66,16 64,12Z", c.m, SD))
    else:
        out.append(rr(46.5, 2, 7, 16, 2.5, c.m))
        out.append(rr(41.5, 6, 17, 6, 2.5, c.m))
    out.append(cab(50, 27, 12 if c.v != 3 else 10, orb, SD))
    out.append(c.gems([(50, 70, 3.4), (50, 86, 3.4), (50, 42, 3.2)]))
    return [rot(out, 22, 50, 52)]


def wand_head(c, kind):
    if kind == "cloud":
        return blob([(38, 28, 10), (50, 22, 13), (62, 28, 10), (50, 32, 10)], "#ffffff") + \
            path("M40,22C42,18 46,16 50,16", stroke=SKYBLUE, stroke_width="2.2")
    if kind == "star":
        return star(50, 24, 22, c.m, SD) + poly(star_path(50, 25, 11, 5), fill=light(c.m, 0.55))
    if kind == "sun":
        return (poly(star_path(50, 25, 24, 14, 12), fill=c.a, stroke=INK, stroke_width="2.4") +
                circle(50, 25, 12, fill=c.m, stroke=INK, stroke_width=n(SD)) + hi("M44,21C45,18 47,17 50,17", 2.2))
    if kind == "skull":
        return skull_shape(50, 24, 0.5, c.m, c.gem or c.x)
    return cab(50, 24, 13, c.m, SD)


def d_wand(c, kind):
    out = [rr(47.5, 40, 5, 56, 2.5, c.h), grip(50, 76, 96, 8, c.a), wand_head(c, kind)]
    if kind != "cloud":
        out.append(rr(43, 38, 14, 8, 3.5, c.a))
    out.append(c.gems([(50, 25, 5), (50, 86, 3)]))
    return [rot(out, 35, 50, 54)]


def d_key(c):
    out = [rr(45.5, 36, 9, 58, 3, c.m), sh("M54,70H68V78H62V84H68V92H54Z", c.m, SD),
           rr(41, 36, 18, 7, 3, c.a), hi("M48,46V88", 2)]
    if c.v == 1:  # a skull bow
        out.append(skull_shape(50, 20, 0.62, c.h, c.gem or "#ff3b3b"))
    else:
        if c.v == 2:  # ornate: a ring of lobes around the bow
            out.append(group([circle(50 + 17 * math.cos(math.radians(a)), 20 + 17 * math.sin(math.radians(a)), 5)
                              for a in range(0, 360, 60)], fill=c.a, stroke=INK, stroke_width="2.4"))
        out.append(loop(50, 20, 12.5, c.m, 9))
        out.append(hi("M41,14A12,12 0 0 1 50,8", 2))
    out.append(c.gems([(50, 20, 5.5), (50, 52, 3.4)]))
    return [rot(out, 45, 50, 52)]


def d_ring(c):
    out = [loop(50, 62, 23, c.m, 11), path("M31,72A22,22 0 0 0 69,72", stroke=dark(c.m, 0.25), stroke_width="3.5"),
           hi("M31,55A20,20 0 0 1 41,43", 3)]
    if c.v == 0:  # a plain band with an engraved line
        out.append(path("M30,54A23,23 0 0 1 70,54", stroke=dark(c.m, 0.3), stroke_width="1.6"))
        out.append(rr(40, 30, 20, 12, 5, c.m))
        out.append(hi("M44,34H52", 2))
    elif c.v == 1:  # claws and one stone
        out.append(sh("M36,42L42,28H58L64,42Z", c.a, SD))
        out.append(A.gem(50, 26, 13, c.gem or c.x, 2.6))
    elif c.v == 2:  # a solitaire with side stones
        out.append(sh("M34,44L42,30H58L66,44Z", c.a, SD))
        out.append(A.gem(50, 22, 16, c.gem or c.x, 2.6))
        out.append(c.gems([(33, 44, 5), (67, 44, 5)]))
    elif c.v == 4:  # a black band with bat wings round a heart-cut stone
        wing = "M46,34C38,22 26,18 14,22C20,26 20,32 16,38C24,36 30,40 32,46C36,40 42,38 46,40Z"
        out.append(sh(wing, c.a, SD))
        out.append(mirror([sh(wing, c.a, SD)]))
        out.append(sh("M50,46C42,40 36,34 36,28C36,22 42,19 46,21C48,22 49,24 50,26C51,24 52,22 54,21"
                      "C58,19 64,22 64,28C64,34 58,40 50,46Z", c.gem or c.x, 2.6))
        out.append(hi("M40,27C40,25 42,24 44,24", 2))
    elif c.v == 3:  # a skull ring
        out.append(skull_shape(50, 30, 0.62, BONE, c.gem or "#ff3b3b"))
    return out


def d_gauntlet(c):
    out = []
    if c.v == 3:  # an angel's: wings spread from the cuff
        out.append(move([A.wings(90, 74, 0.8, "#ffffff", SKYBLUE, 15)], -15, 0))
    claw = c.v == 2
    out.append(sh("M31,56L17,44C13,39 18,33 24,37L38,48Z", c.m, SD))
    fingers = [(29, 26), (39.5, 19), (50, 18), (60.5, 23)]
    for x, top in fingers:
        if claw:
            out.append(sh("M%s,%sL%s,%sL%s,%sZ" % (n(x + 1.5), n(top + 4), n(x + 5), n(top - 10), n(x + 8.5),
                                                   n(top + 4)), c.x, 2.4))
        out.append(rr(x, top, 10, 52 - top, 5, c.m))
        out.append(ln("M%s,%sh8M%s,%sh8" % (n(x + 1), n(top + 10), n(x + 1), n(top + 19)), dark(c.m, 0.3), 1.8))
    out.append(sh("M27,46H73V70C73,77 67,81 60,81H40C33,81 27,77 27,70Z", c.a))
    out.append(ln("M30,52C40,56 60,56 70,52", dark(c.a, 0.3), 2))
    out.append(sh("M30,78H70L77,96H23Z", c.m))
    out.append(ln("M28,86H72", dark(c.m, 0.3), 2))
    out.append(hi("M32,58V72", 3))
    if c.x != "#ffffff" and not claw:  # cracks of lava between the plates
        out.append(ln("M36,62l5,4 -3,5M62,60l-4,5 4,4", c.x, 2.4))
    out.append(c.gems([(50, 64, 6.5), (50, 89, 4), (35, 52, 3.4), (65, 52, 3.4)]))
    return out


def d_shield(c):
    out = []
    if c.v == 0:  # a round wooden shield
        out += [circle(50, 50, 41, fill=c.m, stroke=INK, stroke_width=n(SW)),
                ln("M36,12V88M50,9V91M64,12V88", dark(c.m, 0.3), 2.2),
                circle(50, 50, 37.5, fill="none", stroke=c.a, stroke_width="5"),
                circle(50, 50, 41, fill="none", stroke=INK, stroke_width=n(SW)),
                circle(50, 50, 11, fill=c.a, stroke=INK, stroke_width=n(SD)),
                group([circle(50 + 37.5 * math.cos(math.radians(a)), 50 + 37.5 * math.sin(math.radians(a)), 2)
                       for a in range(0, 360, 45)], fill=light(c.a, 0.4), stroke=INK, stroke_width="1.4"),
                hi("M20,34A33,33 0 0 1 34,18", 3), hi("M45,46A6,6 0 0 1 50,43", 2)]
    elif c.v in (1, 3):  # a kite shield with a cross
        d = "M50,95C30,82 14,62 14,30L14,12Q50,2 86,12L86,30C86,62 70,82 50,95Z"
        out += [sh(d, c.m), path("M45,6.5H55V91L50,95 45,91ZM15,32H85V42H15.5Z", fill=c.a),
                sh(d, "none"), hi("M22,18Q36,12 44,11", 3), hi("M21,30C21,50 28,64 36,74", 2.6)]
        if c.v == 3:  # a winged holy shield
            out.insert(0, move([A.wings(90, 50, 0.72, "#ffffff", SKYBLUE, 25)], -15, 0))
        out.append(c.gems([(50, 37, 6), (50, 16, 3.6), (50, 70, 3.6), (24, 37, 3.4), (76, 37, 3.4)]))
        return out
    else:  # a quartered crest shield, gold rimmed
        d = "M12,8H88V40C88,68 72,86 50,95C28,86 12,68 12,40Z"
        out += [sh(d, c.m), path("M50,8H88V44H50ZM50,44H12C12,68 28,86 50,95Z", fill=c.h),
                path(d, fill="none", stroke=c.a, stroke_width="5"), sh(d, "none"),
                hi("M19,16H42", 3)]
        out.append(crown_shape(50, 40, 30, 18, c.a, []))
        out.append(c.gems([(50, 58, 7), (26, 24, 4), (74, 24, 4), (34, 72, 3.6), (66, 72, 3.6)]))
        return out
    out.append(c.gems([(50, 50, 6), (50, 16, 3.6), (50, 84, 3.6)]))
    return out


def d_crossbow(c):
    out = [sh("M44,26H56L58,90Q50,97 42,90Z", c.h), ln("M47,40V84", dark(c.h, 0.3), 2),
           bar("M8,50Q50,14 92,50", c.m, 6),
           path("M10,52L50,66L90,52", stroke=INK, stroke_width="2"),
           bar("M50,66V14", c.a, 2.6, 2),
           sh("M50,3L56,15H44Z", STEEL, 2.6),
           sh("M42,72H58V80H42Z", c.a, 2.4),
           hi("M26,30Q38,24 46,23", 2.4)]
    out.append(c.gems([(50, 40, 5), (20, 40, 3.6), (80, 40, 3.6)]))
    return out


def d_bow(c):
    # The plain bow is a rainbow; variant 1 is one colour, its main one, shading to white inside.
    cols = ["#ff6b6b", "#ffd34d", "#5fd07a", "#5fb8ff"] if c.v == 0 else [c.m, light(c.m, 0.3), light(c.m, 0.6)]
    d = "M32,8C76,26 76,74 32,92"
    out = [path("M32,8V92", stroke=INK, stroke_width="2"),
           path(d, stroke=INK, stroke_width="17")]
    for i, col in enumerate(cols):
        out.append(path(d, stroke=col, stroke_width=n(11 - i * 3)))
    out += [bar("M18,50H84", WOOD, 3, 2.2), sh("M94,50L82,43V57Z", STEEL, 2.6),
            sh("M26,50L14,42H8L18,50L8,58H14Z", c.a, 2.4),
            rr(27, 4, 10, 8, 4, GOLD), rr(27, 88, 10, 8, 4, GOLD)]
    return out


def d_arrow(c):
    out = [rr(48, 22, 4, 66, 2, c.h)]
    if c.v == 1:  # a heart head
        out.append(sh("M50,34C40,26 34,20 34,13C34,7 39,3 44,4C47,5 49,7 50,10C51,7 53,5 56,4C61,3 66,7 66,13"
                      "C66,20 60,26 50,34Z", c.m, SD))
        out.append(hi("M39,12C39,9 41,8 43,8", 2.2))
    else:  # a star head with a tail of light
        out.append(path("M46,30L40,96H60L54,30Z", fill=c.x, opacity="0.5"))
        out.append(path("M48,32L45,90H55L52,32Z", fill="#ffffff", opacity="0.7"))
        out.append(star(50, 18, 16, c.m, SD))
    out.append(sh("M48,76L37,68V90L48,98ZM52,76L63,68V90L52,98Z", c.a, 2.6))
    out.append(c.gems([(50, 16, 4.5)]))
    return [rot(out, 45, 50, 52)]


def crown_shape(cx, base, w, h, fill, gem_cols, spiky=False):
    x0, x1 = cx - w / 2, cx + w / 2
    if spiky:
        tips = [(x0 - 2, base - h * 0.75), (cx - w * 0.25, base - h * 0.95), (cx, base - h * 1.15),
                (cx + w * 0.25, base - h * 0.95), (x1 + 2, base - h * 0.75)]
        vals = [(cx - w * 0.36, base - h * 0.35), (cx - w * 0.12, base - h * 0.4), (cx + w * 0.12, base - h * 0.4),
                (cx + w * 0.36, base - h * 0.35)]
    else:
        tips = [(x0 - 2, base - h * 0.8), (cx - w * 0.25, base - h * 0.9), (cx, base - h),
                (cx + w * 0.25, base - h * 0.9), (x1 + 2, base - h * 0.8)]
        vals = [(cx - w * 0.38, base - h * 0.42), (cx - w * 0.12, base - h * 0.48), (cx + w * 0.12, base - h * 0.48),
                (cx + w * 0.38, base - h * 0.42)]
    p = [(x0, base)]
    for i, t in enumerate(tips):
        p.append(t)
        if i < len(vals):
            p.append(vals[i])
    p.append((x1, base))
    sw = SW if w > 40 else SD
    out = [poly(p, fill=fill, stroke=INK, stroke_width=n(sw)),
           poly([(x0 + 3, base - 3), (x0 + w * 0.22, base - h * 0.7), (x0 + w * 0.3, base - h * 0.3)],
                fill="#ffffff", opacity="0.35")]
    if not spiky:
        out.append(group([circle(x, y - 1.5, max(2.2, w * 0.05)) for x, y in tips], fill=light(fill, 0.35),
                         stroke=INK, stroke_width="2"))
    out.append(rr(x0 - 1, base - h * 0.2, w + 2, h * 0.28, 3, dark(fill, 0.22), sw - 0.5))
    k = len(gem_cols)
    if k:
        out.append(A.gems([(cx + (i - (k - 1) / 2.0) * (w / (k + 0.6)), base - h * 0.06, h * 0.11, col)
                           for i, col in enumerate(gem_cols)], 1.8))
    return "".join(out)


def d_crown(c):
    out = []
    if c.v == 1:  # infernal: black spikes over flames
        out.append(blaze(50, 70, 78, 64, LAVA, EMBER))
        out.append(crown_shape(50, 82, 64, 58, c.m, [], spiky=True))
    elif c.v == 2:  # seraphic: wings and a halo
        out.append(move([A.wings(90, 74, 0.95, "#ffffff", SKYBLUE, 12)], -15, 0))
        out.append(oval_loop(50, 16, 22, 6, GOLD, 4))
        out.append(crown_shape(50, 82, 58, 52, c.m, []))
    else:
        out.append(path("M24,70C22,36 78,36 76,70Z", fill=VELVET, stroke=INK, stroke_width=n(SD)))
        out.append(crown_shape(50, 84, 66, 62, c.m, []))
    out.append(c.gems([(50, 78.5, 6), (30, 78.5, 4.6), (70, 78.5, 4.6), (50, 46, 4.2), (18, 74, 3.4)]))
    return out


def d_feather(c):
    vane = "M50,4C68,16 70,48 56,78L50,86L44,78C30,48 32,16 50,4Z"
    out = [sh(vane, c.m), path("M50,4C58,10 62,20 63,30C56,24 52,16 50,4Z", fill=c.a, opacity="0.8"),
           ln("M50,40L62,32M50,54L62,47M50,46L38,38M50,62L39,55M50,70L58,64", dark(c.m, 0.25), 1.8),
           path("M44,78L40,82M56,78L60,82", stroke=INK, stroke_width="2.4"),
           bar("M50,12C51,44 50,70 50,98", c.h, 2, 1.6),
           hi("M42,22C38,32 38,44 41,56", 2.6)]
    return [rot(out, 28, 50, 50)]


def d_pinwheel(c):
    out = [rr(47.5, 44, 5, 54, 2.5, c.h)]
    cx, cy = 50, 38
    cols = [c.m, c.a, c.x, light(c.m, 0.3)]
    for k in range(4):
        a = math.radians(k * 90 - 90)
        b = math.radians(k * 90 - 45)
        p1 = (cx + 30 * math.cos(a), cy + 30 * math.sin(a))
        p2 = (cx + 22 * math.cos(b), cy + 22 * math.sin(b))
        out.append(path("M%s,%sL%s,%sQ%s,%s %s,%sZ" % (n(cx), n(cy), n(p1[0]), n(p1[1]),
                                                       n(p2[0] + 6 * math.cos(b + 1.2)),
                                                       n(p2[1] + 6 * math.sin(b + 1.2)),
                                                       n(cx + 14 * math.cos(b + 0.6)), n(cy + 14 * math.sin(b + 0.6))),
                        fill=cols[k], stroke=INK, stroke_width=n(SD)))
    out.append(circle(cx, cy, 4.5, fill=GOLD, stroke=INK, stroke_width="2.4"))
    return out


def d_sickle(c):
    blade = "M52,62C22,58 12,30 30,14C44,2 70,6 82,20C70,14 52,14 42,24C32,36 38,52 58,58Z"
    out = [grip(56, 58, 96, 10, c.h), sh(blade, c.m), hi("M24,22C30,14 38,10 46,9", 2.6),
           rr(50, 54, 12, 8, 3.5, c.a)]
    if c.v == 1:  # a moon blade with a star at its point
        out.append(star(80, 19, 8, GOLD, 2.2))
    out.append(c.gems([(56, 78, 4)]))
    return [rot(out, -10, 50, 52)]


def d_scythe(c):
    out = [bar("M62,96C56,70 52,40 56,8", c.h, 6),
           sh("M56,8C32,2 10,16 2,46C18,30 36,26 56,28Z", c.m),
           hi("M12,28C20,16 32,10 44,9", 2.4),
           rr(50, 6, 12, 24, 4, c.a),
           bar("M60,60H72", c.h, 4, 2.4)]
    if c.x != "#ffffff":  # a ghostly edge
        out.append(path("M2,46C18,30 36,26 56,28", stroke=c.x, stroke_width="3", opacity="0.9"))
    out.append(c.gems([(56, 18, 4.5)]))
    return out


def d_lyre(c):
    arm = "M36,82C18,66 16,40 26,18C29,12 35,12 34,20C28,40 32,62 46,80Z"
    out = [sh(arm, c.m), mirror([sh(arm, c.m)]),
           path("M41,30V80M47,30V80M53,30V80M59,30V80", stroke=INK, stroke_width="1.6"),
           rr(22, 24, 56, 7, 3.5, c.a),
           sh("M30,78H70C72,88 62,94 50,94C38,94 28,88 30,78Z", c.a, SD),
           hi("M24,36C22,46 24,56 28,64", 2.4)]
    if c.v == 1:
        out.append(path("M50,48A9,9 0 1 0 50,66A7,7 0 1 1 50,48Z", fill="#fff6c8", stroke=INK, stroke_width="2"))
    out.append(c.gems([(50, 86, 4.5), (26, 18, 3.4), (74, 18, 3.4)]))
    return out


def d_harp(c):
    # Column at the front, a curved neck on top and the sounding box on the diagonal.
    neck = [A._cubic((24, 24), (38, 8), (56, 30), (80, 18), i / 40.0) for i in range(41)]
    strings = ""
    for x in range(33, 76, 7):
        top = min(neck, key=lambda p: abs(p[0] - x))[1]
        bot = 20 + (80 - x) * 70 / 50.0
        strings += "M%s,%sV%s" % (n(x), n(top + 5), n(bot - 5))
    out = [path(strings, stroke=INK, stroke_width="1.6"),
           bar("M80,20L30,90", c.a, 11), bar("M24,90V24", c.m, 7), bar("M24,24C38,8 56,30 80,18", c.m, 7),
           circle(24, 92, 6, fill=c.a, stroke=INK, stroke_width=n(SD)), hi("M26,40V84", 1.8),
           hi("M70,32L40,74", 2)]
    if c.v == 1:
        out.append(star(24, 20, 9, GOLD, 2.4))
    out.append(c.gems([(24, 22, 5), (55, 55, 4), (45, 69, 3.6)]))
    return out


def d_bell(c):
    out = []
    if c.v == 2:  # the grand bell with wings
        out.append(move([A.wings(92, 60, 0.8, "#ffffff", SKYBLUE, 10)], -15, 4))
    if c.v == 0:
        out += [rr(45, 6, 10, 22, 4, c.h), circle(50, 8, 5.5, fill=c.h, stroke=INK, stroke_width=n(SD))]
    else:
        out += [bar("M50,24C38,24 38,8 50,8C62,8 62,24 50,24", c.a, 4)]
    body = "M28,76C28,50 32,28 50,28C68,28 72,50 72,76L78,82H22Z"
    out += [circle(50, 88, 6, fill=c.a, stroke=INK, stroke_width=n(SD)),
            sh(body, c.m), rr(19, 78, 62, 8, 4, c.a),
            hi("M36,70C36,52 38,40 46,34", 3)]
    if c.v == 1:  # crystal facets
        out.append(ln("M50,30V78M38,40L42,78M62,40L58,78", "#ffffff", 1.6, opacity="0.8"))
    out.append(c.gems([(50, 60, 6), (36, 82, 3.5), (64, 82, 3.5), (50, 82, 3.5)]))
    return out


def d_trumpet(c):
    out = [bar("M14,50H56", c.m, 7), bar("M26,50C26,62 46,62 46,50", c.m, 4, 2.4),
           sh("M54,44C68,42 80,32 88,24C93,40 93,60 88,76C80,68 68,58 54,56Z", c.m),
           ellipse(88, 50, 4, 26, fill=dark(c.m, 0.25), stroke=INK, stroke_width=n(SD)),
           rr(8, 45, 8, 10, 3, c.a), rr(30, 41, 5, 9, 2, c.a), rr(39, 41, 5, 9, 2, c.a),
           sh("M24,56H52L48,76L38,70L28,76Z", c.x, 2.6),
           hi("M60,46C70,44 78,38 84,32", 2.4)]
    out.append(c.gems([(38, 63, 3.6)]))
    return [rot(out, -20, 50, 50)]


def d_chakram(c):
    out = [poly(star_path(50, 50, 45, 30, 8, -90), fill=c.a, stroke=INK, stroke_width=n(SD)),
           loop(50, 50, 26, c.m, 12),
           hi("M30,40A22,22 0 0 1 40,30", 2.6),
           path("M50,50m-8,0a8,8 0 1 1 8,8a5,5 0 1 1 -5,-5", stroke=c.x, stroke_width="3"),
           circle(50, 50, 3, fill="#ffffff")]
    out.append(c.gems([(50, 24, 4.5), (76, 50, 4.5), (50, 76, 4.5), (24, 50, 4.5)]))
    return out


def d_fan(c):
    cx, cy, r = 50, 74, 56
    cols = [c.m, c.a, c.x, light(c.m, 0.2), c.a, c.x, c.m]
    a0, a1 = -150, -30
    k = len(cols)
    out = []
    for i in range(k):
        t0 = math.radians(a0 + (a1 - a0) * i / k)
        t1 = math.radians(a0 + (a1 - a0) * (i + 1) / k)
        out.append(path("M%s,%sL%s,%sA%s,%s 0 0 1 %s,%sZ" % (
            n(cx + 12 * math.cos(t0)), n(cy + 12 * math.sin(t0)), n(cx + r * math.cos(t0)), n(cy + r * math.sin(t0)),
            n(r), n(r), n(cx + r * math.cos(t1)), n(cy + r * math.sin(t1))), fill=cols[i]))
    ribs = "".join("M%s,%sL%s,%s" % (n(cx), n(cy), n(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / k))),
                                     n(cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / k))))
                   for i in range(k + 1))
    outline = "M%s,%sA%s,%s 0 0 1 %s,%sZ" % (
        n(cx + r * math.cos(math.radians(a0))), n(cy + r * math.sin(math.radians(a0))), n(r), n(r),
        n(cx + r * math.cos(math.radians(a1))), n(cy + r * math.sin(math.radians(a1))))
    out.append(path(ribs, stroke=dark(c.m, 0.35), stroke_width="1.6"))
    out.append(path(outline[:-1] + "L%s,%sZ" % (n(cx), n(cy)), fill="none", stroke=INK, stroke_width=n(SW)))
    out.append(sh("M42,70L50,92L58,70Z", c.h, SD))
    out.append(circle(cx, cy, 4, fill=GOLD, stroke=INK, stroke_width="2.2"))
    out.append(hi("M20,44C30,32 40,26 50,24", 2.4))
    out.append(c.gems([(50, 30, 4.5)]))
    return [move(out, 0, -6)]


def d_star(c):
    out = [star(50, 53, 44, c.m, SW, 0.45), poly(star_path(50, 54, 26, 11), fill=light(c.m, 0.45)),
           hi("M40,30L46,18", 3)]
    out.append(c.gems([(50, 54, 8), (50, 26, 4), (76, 46, 4), (24, 46, 4), (66, 75, 3.6)]))
    return out


def d_wing(c):
    d = ("M0,0C0,-16 8,-34 22,-44C24,-38 23,-34 21,-31C25,-29 25,-24 21,-21C24,-18 23,-13 18,-11"
         "C20,-7 17,-3 12,-2C12,2 8,4 2,5Z")
    lines = "M5,-6C9,-12 13,-19 17,-28M4,-2C8,-5 12,-8 16,-12M6,-18C9,-24 12,-30 16,-36"
    s = 1.9
    tr = "translate(26,86) scale(%s)" % n(s)
    out = [path(d, fill=c.m, stroke=INK, stroke_width=n(SW / s), transform=tr),
           path(lines, stroke=c.a, stroke_width=n(2.4 / s), transform=tr),
           hi("M30,70C30,50 36,32 48,16", 2.6),
           rr(18, 80, 18, 14, 6, GOLD)]
    out.append(c.gems([(27, 87, 5)]))
    return out


def d_halo(c):
    out = [move([A.wings(94, 56, 0.62, "#ffffff", SKYBLUE, 30)], -15, 0),
           oval_loop(50, 52, 34, 22, c.m, 9),
           path("M20,46A34,18 0 0 1 44,33", stroke="#ffffff", stroke_width="2.6", opacity="0.7")]
    out.append(c.gems([(50, 32, 5), (22, 60, 3.8), (78, 60, 3.8)]))
    return out


# ----------------------------------------------------------------------------------------------
# Things that work while you wait


def d_hourglass(c):
    out = []
    if c.v == 1:  # winged
        out.append(move([A.wings(90, 50, 0.8, "#ffffff", SKYBLUE, 15)], -15, 0))
    glass = "M34,18C34,38 46,44 46,50C46,56 34,62 34,82H66C66,62 54,56 54,50C54,44 66,38 66,18Z"
    out += [sh(glass, glass_grad(c, SKYBLUE), SD),
            sh("M38,30C42,40 47,44 50,47C53,44 58,40 62,30Z", c.x, 2),
            ln("M50,47V72", c.x, 2),
            sh("M36,80C38,71 44,66 50,66C56,66 62,71 64,80Z", c.x, 2),
            hi("M39,22C39,32 42,38 45,42", 2.4),
            rr(25, 16, 6, 68, 2.5, c.m), rr(69, 16, 6, 68, 2.5, c.m),
            rr(18, 8, 64, 11, 4.5, c.a, SW), rr(18, 81, 64, 11, 4.5, c.a, SW),
            hi("M24,11.5H62", 2)]
    out.append(c.gems([(50, 13.5, 4.5), (50, 86.5, 4.5), (28, 50, 3.2), (72, 50, 3.2), (30, 86.5, 3)]))
    return out


def d_candle(c):
    out = [sh("M18,84C18,78 82,78 82,84C82,92 18,92 18,84Z", c.a),
           loop(84, 80, 6, c.a, 3.5, 2.4),
           ellipse(50, 82, 20, 4, fill=dark(c.a, 0.25)),
           sh("M38,42H62V82H38Z", c.m, SD)]
    if c.v == 1:  # rainbow stripes down the wax
        cols = ["#ff6b6b", "#ffb347", "#ffd34d", "#5fd07a", "#5fb8ff", "#b98cff"]
        out += [rect(39.5, 43.5 + i * 6.4, 21, 6.4, fill=col) for i, col in enumerate(cols)]
        out.append(sh("M38,42H62V82H38Z", "none", SD))
    out += [path("M38,46C38,52 43,52 43,58C43,61 46,61 46,58V46ZM54,46C54,50 57,50 57,54C57,56 60,56 60,54V46Z",
                 fill=light(c.m, 0.35)),
            ellipse(50, 42, 12, 3, fill=light(c.m, 0.25), stroke=INK, stroke_width="2.4"),
            ln("M50,42V36", INK, 2.4),
            hi("M42,50V78", 2.6)]
    if c.g >= 6:
        glow = c.grad("r", [(0, c.x, 0.55), (1, c.x, 0)])
        out.insert(0, circle(50, 22, 20, fill=glow))
    out.append(fire(50, 38, 12, 26, c.x if c.x != "#ffffff" else FLAME_O))
    out.append(c.gems([(50, 66, 4.5)]))
    return out


def d_candelabra(c):
    glow = c.grad("r", [(0, c.x, 0.5), (1, c.x, 0)])
    out = [ellipse(50, 28, 46, 16, fill=glow),
           sh("M34,92C34,84 42,80 46,72H54C58,80 66,84 66,92Z", c.m),
           bar("M20,48C20,68 80,68 80,48", c.m, 5), rr(46, 48, 8, 26, 3, c.m)]
    for x in (20, 50, 80):
        top = 26 if x == 50 else 32
        out += [rr(x - 8, 46, 16, 6, 3, c.a), rr(x - 5, top, 10, 46 - top, 2, WAX if c.h == WOOD else c.h),
                fire(x, top - 2, 8, 17, FLAME_O)]
    out.append(hi("M40,88C42,82 46,80 48,76", 2.2))
    out.append(c.gems([(50, 62, 4.5), (50, 84, 3.8), (20, 49, 3), (80, 49, 3)]))
    return out


def d_lantern(c):
    glow = c.grad("r", [(0, "#ffffff", 1), (0.5, c.x, 1), (1, dark(c.x, 0.1), 1)], cy=0.6)
    out = [bar("M38,18C38,4 62,4 62,18", c.m, 3.5),
           sh("M26,30L38,16H62L74,30Z", c.m),
           rr(32, 30, 36, 46, 3, glow, SW),
           fire(50, 68, 12, 24, FLAME_O if c.v != 1 else c.h, FLAME_I if c.v != 1 else "#ffffff"),
           ln("M44,30V76M56,30V76", c.m, 3),
           rr(32, 30, 36, 46, 3, "none", SW),
           sh("M26,76H74L68,90H32Z", c.m),
           hi("M36,36V56", 2.4), hi("M32,26L39,19", 2.2)]
    if c.v == 2:  # wings and a halo for the archangel's lamp
        out.insert(0, move([A.wings(88, 60, 0.7, "#ffffff", SKYBLUE, 20)], -15, 0))
    out.append(c.gems([(50, 83, 4.5), (50, 23.5, 3.8), (30, 83, 3), (70, 83, 3)]))
    return out


def d_oil_lamp(c):
    out = []
    if c.v == 1:  # a plume of star smoke
        out.append(path("M86,36C78,26 90,18 82,8C90,12 96,22 92,30Z", fill=c.x, stroke=INK, stroke_width="2.4"))
        out.append(star(84, 16, 4.5, "#fff3a0", 1.6))
    out += [bar("M24,60C8,58 8,42 22,42", c.m, 4),
            sh("M16,62C16,50 34,44 50,44C66,44 74,50 90,40L86,52C80,62 70,74 50,74C32,74 16,72 16,62Z", c.m),
            sh("M38,74H62L66,84H34Z", c.a, SD),
            sh("M38,46C38,34 62,34 62,46Z", c.a, SD), circle(50, 34, 4, fill=c.a, stroke=INK, stroke_width="2.4"),
            hi("M24,58C28,52 36,50 44,49", 2.8)]
    if c.v == 0:
        out.append(fire(88, 42, 8, 18))
    out.append(c.gems([(50, 60, 5), (50, 79, 3.4)]))
    return [move(out, 0, 8)]


def d_pouch(c):
    out = [sh("M32,40C12,56 16,92 50,92C84,92 88,56 68,40Z", c.m),
           sh("M36,38L30,22L42,28L50,18L58,28L70,22L64,38Z", light(c.m, 0.15), SD)]
    if c.v == 1:  # coins spilling out of the mouth
        out += [coin(41, 30, 9, 4), coin(59, 30, 9, 4), coin(50, 24, 9, 4)]
    elif c.v == 3:  # soft down feathers poking out of the mouth
        plume = "M0,0C-6,-10 -4,-22 4,-30C8,-20 8,-10 0,0Z"
        out += [path(plume, fill=c.x, stroke=INK, stroke_width="2", transform="translate(%d,34) rotate(%d)" % (x, a))
                for x, a in ((40, -25), (60, 25), (50, 0))]
    elif c.v == 2:  # glowing specks (cinders, stardust) rising from the mouth
        out += [group([circle(42, 26, 4), circle(56, 22, 3.2), circle(50, 12, 2.6), circle(64, 10, 2.2)], fill=c.x,
                      stroke=INK, stroke_width="1.6"),
                star(36, 12, 5, light(c.x, 0.4), 1.6), star(62, 30, 4, light(c.x, 0.4), 1.4)]
    out += [
            bar("M32,40Q50,48 68,40", c.a, 3.5, 2.2),
            circle(68, 42, 3.5, fill=c.a, stroke=INK, stroke_width="2"),
            ln("M40,60C40,70 42,78 48,84", dark(c.m, 0.25), 2),
            hi("M26,62C26,54 30,48 36,46", 3)]
    if c.v == 1:
        out.append(coin_face(58, 68, 13))
    else:
        out.append(circle(56, 66, 10, fill="none", stroke=dark(c.m, 0.3), stroke_width="2.4"))
    out.append(c.gems([(58, 68, 5), (68, 42, 3.5)]))
    return out


def d_coins(c):
    out = []
    for i in range(6):
        out.append(coin(34, 86 - i * 7, 22, 7, c.m))
    for i in range(3):
        out.append(coin(72, 88 - i * 7, 18, 6, c.m))
    out.append(coin_face(66, 44, 20, c.m))
    out.append(hi("M16,80V56", 2.4))
    out.append(c.gems([(66, 44, 6)]))
    return out


def d_watch(c):
    face = CREAM if c.v == 0 else c.x
    out = [bar("M50,14C30,4 12,14 10,34", dark(c.a, 0.1), 2.4, 2),
           loop(50, 12, 6, c.a, 3, 2.2),
           rr(44, 17, 12, 9, 3, c.a),
           circle(50, 56, 33, fill=c.m, stroke=INK, stroke_width=n(SW)),
           circle(50, 56, 25, fill=face, stroke=INK, stroke_width=n(SD))]
    ticks = "".join("M%s,%sL%s,%s" % (n(50 + 21 * math.cos(math.radians(a))), n(56 + 21 * math.sin(math.radians(a))),
                                     n(50 + 17 * math.cos(math.radians(a))), n(56 + 17 * math.sin(math.radians(a))))
                    for a in range(0, 360, 30))
    mark = INK if c.v == 0 else "#ffffff"
    out.append(ln(ticks, mark, 2))
    if c.v == 1:  # a comet crossing the face
        out.append(path("M34,70L58,48L62,52Z", fill="#ffffff", opacity="0.6"))
        out.append(star(60, 48, 6, "#fff3a0", 1.8))
    elif c.v == 2:  # cracked glass
        out.append(ln("M36,44L46,54 40,62M56,50L64,46 66,58", "#ffffff", 1.6, opacity="0.8"))
    out += [ln("M50,56V38M50,56L62,62", mark, 3), circle(50, 56, 3, fill=c.a, stroke=INK, stroke_width="1.6"),
            hi("M24,46A27,27 0 0 1 36,30", 3)]
    out.append(c.gems([(50, 86, 4.5), (20, 56, 3.6), (80, 56, 3.6)]))
    return out


def d_tall_clock(c):
    """A grandfather clock: a tall case, the dial in its hood and the pendulum behind a long window."""
    out = [sh("M30,96V30H70V96Z", c.m),
           sh("M26,32V18C26,4 74,4 74,18V32Z", c.m),
           rr(24, 30, 52, 7, 3, c.a, SD), rr(26, 90, 48, 8, 3, c.a, SD),
           circle(50, 19, 12, fill=c.a, stroke=INK, stroke_width=n(SD)),
           circle(50, 19, 9, fill=CREAM, stroke=INK, stroke_width="2"),
           ln("M50,19V13M50,19L54,22", INK, 2),
           rr(39, 42, 22, 42, 4, dark(c.m, 0.45)),
           ln("M50,44V72", GOLD, 1.8), circle(50, 74, 5.5, fill=GOLD, stroke=INK, stroke_width="2"),
           hi("M34,40V88", 2.6)]
    out.append(c.gems([(50, 94, 3.2), (30, 33.5, 2.8), (70, 33.5, 2.8)]))
    return out


def d_clock(c):
    out = []
    if c.v == 2:  # winged
        out.append(move([A.wings(88, 56, 0.85, "#ffffff", SKYBLUE, 15)], -15, 0))
    out += [sh("M20,88V46C20,16 80,16 80,46V88Z", c.m),
           rr(14, 84, 72, 9, 4, c.a, SD),
           circle(50, 16, 5, fill=c.a, stroke=INK, stroke_width=n(SD)),
           circle(50, 46, 21, fill=c.a, stroke=INK, stroke_width=n(SD)),
           circle(50, 46, 16, fill=CREAM if c.v == 0 else c.x, stroke=INK, stroke_width="2.4"),
           rr(37, 68, 26, 14, 5, dark(c.m, 0.45)),
           bar("M50,68V76", GOLD, 1.6, 1.2), circle(50, 77, 3.5, fill=GOLD, stroke=INK, stroke_width="1.8")]
    if c.v == 1:  # a sun and a moon on the titan's dial
        out += [circle(43, 42, 4.5, fill=GOLD, stroke=INK, stroke_width="1.8"),
                path("M58,48A5,5 0 1 0 58,40A4,4 0 1 1 58,48Z", fill="#fff6c8", stroke=INK, stroke_width="1.6"),
                ln("M50,46L50,34M50,46L58,52", "#ffffff", 2.4)]
        out.append(ln("M26,30l4,4M74,30l-4,4M24,62h6M70,62h6", c.h, 2.4))
    elif c.v == 3:  # chaos: a cracked face and a spiral for hands
        out += [path("M50,46m-6,0a6,6 0 1 1 6,6a4,4 0 1 1 -4,-4", stroke=c.a, stroke_width="2.6"),
                ln("M38,38L44,44 40,50M58,58L62,54 64,60", INK, 1.6), ln("M24,58l6,4 -2,6M76,30l-5,6", c.x, 2.2)]
    else:
        out.append(ln("M50,46V35M50,46L57,50", INK, 2.6))
    out.append(hi("M25,70V46C25,34 30,28 36,24", 3))
    out.append(c.gems([(50, 89, 3.6), (30, 89, 3.2), (70, 89, 3.2), (27, 48, 3), (73, 48, 3)]))
    return out


def d_sundial(c):
    out = [rr(30, 86, 40, 8, 3, c.a, SD), sh("M40,88H60L56,60H44Z", c.m),
           ellipse(50, 56, 40, 15, fill=dark(c.m, 0.2), stroke=INK, stroke_width=n(SW)),
           ellipse(50, 53, 40, 14, fill=light(c.m, 0.15), stroke=INK, stroke_width=n(SD)),
           ellipse(50, 53, 31, 10, fill="none", stroke=dark(c.m, 0.3), stroke_width="1.8")]
    ticks = "".join("M%s,%sL%s,%s" % (n(50 + 35 * math.cos(math.radians(a))), n(53 + 12 * math.sin(math.radians(a))),
                                     n(50 + 30 * math.cos(math.radians(a))), n(53 + 9.5 * math.sin(math.radians(a))))
                    for a in range(0, 360, 30))
    out += [ln(ticks, INK, 1.8), path("M50,53L30,62", stroke=dark(c.m, 0.5), stroke_width="4", opacity="0.6"),
            sh("M49,54V22L72,54Z", c.a, SD), hi("M52,30L64,48", 2), hi("M16,48C22,44 30,42 38,41", 2.4)]
    out.append(c.gems([(50, 72, 4)]))
    return out


def pot(c, col):
    return [sh("M32,70H68L62,94H38Z", col), rr(27, 62, 46, 10, 4, light(col, 0.1), SD), hi("M36,76L39,88", 2.4)]


def leaf(x, y, ang, s, col=LEAF):
    d = "M0,0C6,-8 16,-8 22,0C16,8 6,8 0,0Z"
    return path(d, fill=col, stroke=INK, stroke_width=n(2.4 / s),
                transform="translate(%s,%s) rotate(%s) scale(%s)" % (n(x), n(y), n(ang), n(s)))


def d_plant(c):
    out = []
    if c.v == 0:  # an acorn putting out its first leaves
        out += [bar("M50,48C50,38 48,30 52,20", LEAF_D, 3, 2.2), leaf(51, 24, -150, 0.9), leaf(51, 22, -30, 1.0),
                leaf(50, 36, -12, 0.7)]
        out += pot(c, c.m)
        out += [ellipse(50, 63, 19, 3.5, fill=c.x),
                ellipse(50, 56, 10, 11, fill=OAK, stroke=INK, stroke_width=n(SD)),
                sh("M38,52C38,42 62,42 62,52C56,54 44,54 38,52Z", BARK, SD),
                path("M42,48l4,-3M50,47l0,-4M58,48l-4,-3", stroke=dark(BARK, 0.35), stroke_width="1.6"),
                hi("M44,58C44,62 46,64 48,65", 2)]
    elif c.v == 1:  # a heart-shaped rose
        out += [bar("M50,64C50,54 52,46 50,38", LEAF_D, 3, 2.2), leaf(50, 54, -160, 0.85), leaf(51, 50, -20, 0.85)]
        out.append(sh("M50,42C40,34 28,28 28,18C28,10 34,6 40,7C45,8 48,11 50,15C52,11 55,8 60,7C66,6 72,10 72,18"
                      "C72,28 60,34 50,42Z", c.x))
        out.append(ln("M40,16C44,14 48,18 50,22C52,18 56,14 60,16", dark(c.x, 0.3), 2))
        out.append(hi("M33,16C33,13 35,11 38,11", 2.4))
        out += pot(c, c.m)
    else:  # a biting plant with thorns
        out += [bar("M50,64C44,54 56,46 50,40", LEAF_D, 3.5, 2.2), leaf(48, 56, -165, 0.8, c.x),
                leaf(52, 52, -15, 0.8, c.x)]
        out.append(path("M46,60l-5,-3 4,-2ZM54,48l5,-3 -4,-2Z", fill=INK))
        for flip in (False, True):
            parts = [sh("M50,40C32,40 16,30 14,12C22,18 30,20 36,20C42,20 46,22 50,26Z", c.x),
                     path("M47,27C40,24 30,22 22,18C30,26 40,34 48,36Z", fill=VELVET),
                     path("M22,18l2,-5 2,5M28,20l2,-5 2,5M34,21l2,-5 2,5M40,22l2,-5 2,5", fill="#ffffff",
                          stroke=INK, stroke_width="1.2")]
            out.append(mirror(parts) if flip else group(parts))
        out += pot(c, c.m)
    out.append(c.gems([(50, 82, 4.5), (36, 67, 3), (64, 67, 3)]))
    return out


def d_tree(c):
    out = [ln("M50,70V44M50,56C44,50 40,48 36,42M50,52C56,46 60,44 64,38", BARK, 6),
           ln("M50,70V44M50,56C44,50 40,48 36,42M50,52C56,46 60,44 64,38", light(BARK, 0.2), 2.4)]
    out.insert(0, ln("M50,70V44M50,56C44,50 40,48 36,42M50,52C56,46 60,44 64,38", INK, 11))
    out.insert(0, blob([(30, 34, 15), (50, 24, 18), (70, 34, 15), (42, 42, 13), (60, 42, 13)], c.m))
    out += [path("M30,24C34,18 40,14 46,13", stroke="#ffffff", stroke_width="2.6", opacity="0.5")]
    for x, y in ((30, 36), (50, 20), (68, 32), (58, 44), (40, 44)):
        if c.v == 1:  # a bonsai: light tufts instead of coins
            out.append(ellipse(x, y, 6, 3.5, fill=c.x, opacity="0.8"))
        else:
            out.append(coin_face(x, y, 5.5, c.x))
    out += pot(c, c.a)
    out.append(c.gems([(50, 82, 4.5), (36, 67, 3), (64, 67, 3)]))
    return out


def d_egg(c):
    out = []
    if c.v == 1:  # a dragon egg in a heap of coins
        out.append(sh("M50,8C68,8 78,32 78,52C78,72 66,84 50,84C34,84 22,72 22,52C22,32 32,8 50,8Z", c.m))
        d = "".join("M%s,%sa5,5 0 0 0 10,0" % (x, y) for row, y in enumerate((34, 46, 58, 70))
                    for x in range(26 + (row % 2) * 5, 72, 10))
        out.append(path(d, stroke=dark(c.m, 0.3), stroke_width="2"))
        out.append(ln("M50,20L46,30 52,38 47,46", c.x, 2.4))
        out.append(hi("M32,36C32,26 38,18 44,14", 3))
        out.append(blob([(22, 86, 9), (38, 88, 10), (56, 89, 10), (74, 87, 9), (48, 82, 8)], GOLD))
        out.append(ln("M16,84h8M34,86h8M52,88h8M70,85h8", GOLD_D, 2))
    else:  # a jewelled egg on a stand
        out += [sh("M38,78L30,92H70L62,78Z", c.a),
                sh("M50,8C68,8 76,30 76,48C76,68 64,80 50,80C36,80 24,68 24,48C24,30 32,8 50,8Z", c.m),
                path("M25,44C40,50 60,50 75,44L76,52C60,58 40,58 24,52Z", fill=c.a, stroke=INK, stroke_width="2.4"),
                ln("M36,18C40,30 40,40 38,46M64,18C60,30 60,40 62,46", c.a, 2.6),
                hi("M32,34C32,24 38,16 44,13", 3)]
    out.append(c.gems([(50, 50, 5), (33, 50, 3.6), (67, 50, 3.6), (50, 24, 3.6), (50, 70, 3.4)]))
    return out


def d_nest(c):
    out = [sh("M58,8C70,16 72,34 62,48L56,50C56,36 54,22 58,8Z", "#ffffff", 2.6),
           ellipse(40, 52, 12, 15, fill=c.x, stroke=INK, stroke_width=n(SD)),
           ellipse(60, 54, 11, 14, fill=c.x, stroke=INK, stroke_width=n(SD)),
           group([circle(36, 48, 1.6), circle(44, 56, 1.4), circle(58, 50, 1.4), circle(63, 58, 1.6)],
                 fill=dark(c.x, 0.3)),
           hi("M34,46C34,43 36,41 38,40", 2),
           sh("M12,58C14,82 30,90 50,90C70,90 86,82 88,58C70,66 30,66 12,58Z", c.m),
           ln("M16,64C30,74 56,76 84,64M20,74C36,82 62,82 80,72M26,84C40,88 60,88 74,82", dark(c.m, 0.3), 2),
           ln("M10,58l8,-4M90,58l-8,-4M30,66l-6,6M70,68l8,4", c.m, 2.4)]
    return out


def d_oyster(c):
    top = "M12,54C10,26 28,8 50,8C72,8 90,26 88,54Z"
    ridges = "".join("M50,54L%s,%s" % (n(50 + 38 * math.cos(math.radians(a))), n(54 - 40 * math.sin(math.radians(a))))
                     for a in range(30, 160, 25))
    out = [sh(top, c.m), ln(ridges, dark(c.m, 0.25), 2), hi("M22,30C28,20 36,14 44,12", 2.6),
           ellipse(50, 58, 36, 10, fill=ROSE, stroke=INK, stroke_width=n(SD))]
    pearl_fill = c.grad("r", [(0, "#ffffff", 1), (0.6, "#fff7f0", 1), (1, "#e8d8ee", 1)], cx=0.35, cy=0.3)
    out += [circle(50, 54, 14, fill=pearl_fill, stroke=INK, stroke_width=n(SD)),
            circle(45, 49, 4, fill="#ffffff"),
            sh("M10,60C14,80 30,92 50,92C70,92 86,80 90,60C70,68 30,68 10,60Z", c.m),
            ln("M30,70C32,78 36,84 40,88M50,72V90M70,70C68,78 64,84 60,88", dark(c.m, 0.25), 2)]
    return out


def crystal(x, base, w, h, ang, col, sw=SD):
    p = [(x - w, base), (x - w, base - h * 0.78), (x, base - h), (x + w, base - h * 0.78), (x + w, base)]
    tr = "rotate(%s %s %s)" % (n(ang), n(x), n(base))
    return (poly(p, fill=col, stroke=INK, stroke_width=n(sw), transform=tr) +
            poly([(x - w * 0.2, base), (x - w * 0.2, base - h * 0.8), (x, base - h), (x + w * 0.35, base - h * 0.78),
                  (x + w * 0.35, base)], fill="#ffffff", opacity="0.35", transform=tr))


def d_crystals(c):
    rock = c.h
    out = [crystal(34, 78, 8, 38, -28, light(c.m, 0.2)), crystal(68, 78, 8, 40, 26, light(c.m, 0.1)),
           crystal(50, 80, 11, 70, 0, c.m), crystal(40, 80, 6, 30, -10, dark(c.m, 0.1)),
           crystal(60, 82, 6, 32, 12, light(c.m, 0.3)),
           sh("M12,88C12,76 22,70 34,72C42,64 60,64 68,72C80,70 90,78 88,88C88,92 84,94 80,94H20C16,94 12,92 12,88Z",
              rock)]
    if c.x != "#ffffff":  # glowing cracks in the rock
        out.append(ln("M24,82L32,86 30,92M62,76L68,82 76,84", c.x, 2.4))
    else:
        out.append(ln("M24,82L32,86M62,78L70,84", dark(rock, 0.3), 2))
    out.append(hi("M20,80C22,76 26,74 30,74", 2.4))
    out.append(c.gems([(22, 84, 3.4), (78, 86, 3.4)]))
    return out


def d_jar(c):
    body = "M34,30C24,38 22,52 22,64C22,84 34,94 50,94C66,94 78,84 78,64C78,52 76,38 66,30Z"
    out = [sh(body, glass_grad(c, c.h)), rr(32, 12, 36, 14, 5, BARK), rr(28, 24, 44, 8, 4, c.a)]
    if c.v == 0:  # a cloud inside
        out.append(blob([(38, 66, 9), (50, 60, 12), (62, 66, 9), (50, 70, 9)], "#ffffff", 3))
        out.append(path("M30,80L32,86M44,82L45,88M58,82L57,88M68,80L66,86", stroke=SKYBLUE, stroke_width="2.4"))
    elif c.v == 2:  # a captive soul
        out += [fire(50, 86, 22, 42, c.x, "#ffffff"), circle(45, 66, 2.2, fill=INK), circle(55, 66, 2.2, fill=INK),
                path("M32,56C28,48 34,44 30,38M70,58C74,50 68,46 72,40", stroke=c.x, stroke_width="2.4",
                     opacity="0.8")]
    else:  # stars inside
        out += [star(42, 70, 8, c.x, 2), star(60, 58, 6, c.x, 2), star(58, 80, 5, c.x, 1.8), star(36, 52, 4, c.x, 1.6)]
    out += [sh(body, "none"), hi("M30,50C28,58 28,68 31,76", 3), bar("M32,28C36,34 42,34 46,30", c.a, 1.6, 1.2)]
    return out


def d_potion(c):
    out = [rr(42, 22, 16, 16, 3, glass_grad(c, c.h)), rr(39, 10, 22, 14, 5, BARK)]
    liquid = "M23,62C33,56 43,68 53,62C62,57 70,60 77,62A27,27 0 0 1 23,62Z"
    out += [circle(50, 64, 28, fill=glass_grad(c, c.h), stroke=INK, stroke_width=n(SW)),
            path(liquid, fill=c.m),
            group([circle(40, 74, 3), circle(58, 80, 2.2), circle(46, 84, 1.8)], fill="#ffffff", opacity="0.7")]
    if c.v == 1:
        out.append(star(50, 64, 12, c.x, 2.4))
    elif c.v == 2:
        out.append(skull_shape(50, 66, 0.42, BONE, VENOM))
    else:
        out.append(path("M50,64m-9,0a9,9 0 1 1 9,9a6,6 0 1 1 -6,-6", stroke=c.x, stroke_width="3"))
    out += [circle(50, 64, 28, fill="none", stroke=INK, stroke_width=n(SW)), hi("M30,52C32,46 36,42 42,40", 3),
            bar("M40,38H60", c.a, 3, 2)]
    out.append(c.gems([(50, 31, 3.6)]))
    return out


def d_goblet(c):
    out = []
    if c.v == 3:  # the grail overflowing with coins
        out.append(blob([(30, 20, 8), (42, 14, 9), (56, 14, 9), (70, 20, 8), (50, 20, 9)], GOLD))
        out.append(ln("M26,18h8M38,12h8M52,12h8M66,18h8", GOLD_D, 2))
    if c.v == 4:  # beams of light from the cup
        out.append(bar("M32,8L24,0M50,6V-4M68,8L76,0", c.x, 3.5, 2.2))
    out += [sh("M22,16H78C78,44 68,58 50,58C32,58 22,44 22,16Z", c.m),
            ellipse(50, 16, 28, 5, fill=c.x if c.v != 3 else GOLD, stroke=INK, stroke_width=n(SD)),
            rr(45, 56, 10, 22, 3, c.m), ellipse(50, 66, 9, 5, fill=c.a, stroke=INK, stroke_width="2.4"),
            sh("M28,90C28,82 40,78 50,78C60,78 72,82 72,90Z", c.m),
            rr(26, 88, 48, 6, 3, c.a),
            path("M24,26C36,30 64,30 76,26", stroke=c.a, stroke_width="4"),
            hi("M30,32C30,42 36,50 42,54", 3)]
    if c.v == 2:  # a blood drip over the rim
        out.append(path("M60,18C60,26 64,28 64,34C64,38 58,38 58,34C58,30 56,26 56,18Z", fill=c.x, stroke=INK,
                        stroke_width="2"))
    out.append(c.gems([(50, 40, 6), (32, 34, 3.8), (68, 34, 3.8), (50, 91, 3), (50, 66, 3.2)]))
    return out


def d_scroll(c):
    out = []
    if c.v == 0:  # a treasure map
        out += [sh("M20,22H80V78H20Z", c.m),
                path("M28,66C36,58 44,64 50,54C56,46 62,44 70,38", stroke=dark(c.m, 0.45), stroke_width="2.4",
                     stroke_dasharray="4 4"),
                ln("M66,32l8,8M74,32l-8,8", VELVET, 3.5),
                path("M26,44l6,-10 6,10ZM34,48l5,-8 5,8Z", fill=dark(c.m, 0.25)),
                ellipse(36, 66, 5, 3, fill=SKYBLUE)]
        out += [rr(12, 16, 12, 68, 6, light(c.m, 0.1)), rr(76, 16, 12, 68, 6, light(c.m, 0.1)),
                hi("M16,22V78", 2)]
    else:  # a decree with a wax seal, or a holy scroll under a halo
        if c.v == 2:
            out.append(oval_loop(50, 10, 18, 5, GOLD, 3.5))
        out += [sh("M26,22H74V80H26Z", c.m),
                ln("M34,34H66M34,42H66M34,50H60M34,58H64", dark(c.m, 0.35) if c.v == 1 else c.x, 2.4),
                rr(20, 14, 60, 12, 6, light(c.m, 0.1), SD), rr(20, 76, 60, 12, 6, light(c.m, 0.1), SD),
                hi("M24,17H70", 2)]
        if c.v == 1:
            out += [sh("M56,76L52,96L60,90L66,96L66,76Z", VELVET, 2.4),
                    circle(61, 74, 9, fill=VELVET, stroke=INK, stroke_width=n(SD)),
                    star(61, 74, 4.5, dark(VELVET, 0.25), 1.2)]
    out.append(c.gems([(61, 74, 4), (30, 82, 3), (70, 20, 3)] if c.v == 1 else [(50, 82, 4), (30, 20, 3)]))
    return out


def d_orb(c):
    out = []
    if c.v == 5:  # winged
        out.append(move([A.wings(90, 52, 0.85, "#ffffff", SKYBLUE, 10)], -15, 0))
    if c.v == 3:  # flames licking round the orb
        out.append(blaze(50, 60, 70, 58, LAVA, EMBER))
    if c.v in (0, 2, 3, 4, 5):  # a stand
        out += [sh("M30,86C30,76 40,72 50,72C60,72 70,76 70,86Z", c.a), rr(22, 84, 56, 9, 4, c.a, SD)]
    if c.v == 1:  # the imperial orb with its band and cross
        out += [circle(50, 58, 32, fill=c.m, stroke=INK, stroke_width=n(SW)),
                path("M18,58C28,64 72,64 82,58", stroke=INK, stroke_width="9"),
                path("M18,58C28,64 72,64 82,58", stroke=c.a, stroke_width="4.5"),
                path("M50,26V90", stroke=INK, stroke_width="9"), path("M50,26V90", stroke=c.a, stroke_width="4.5"),
                rr(46, 4, 8, 22, 3, c.a), rr(40, 10, 20, 7, 3, c.a),
                hi("M28,46C30,38 36,32 42,30", 3)]
        out.append(c.gems([(50, 61, 5), (30, 61, 4), (70, 61, 4), (50, 42, 3.6), (50, 80, 3.6)]))
        return out
    cy = 44
    if c.v == 0:  # moonstone
        fill = c.grad("r", [(0, "#ffffff", 1), (0.5, light(c.m, 0.4), 1), (1, c.m, 1)], cx=0.35, cy=0.3)
    elif c.v == 2:  # a galaxy inside
        fill = c.grad("r", [(0, "#ffe6ff", 1), (0.35, c.x, 1), (1, c.m, 1)])
    elif c.v == 3:
        fill = c.grad("r", [(0, "#fff6c2", 1), (0.4, EMBER, 1), (1, LAVA, 1)])
    else:
        fill = c.grad("r", [(0, "#ffffff", 1), (0.6, c.x, 1), (1, c.m, 1)], cx=0.4, cy=0.35)
    out.append(circle(50, cy, 30, fill=fill, stroke=INK, stroke_width=n(SW)))
    if c.v == 2:
        out.append(path("M50,44C40,34 56,24 66,34M50,44C60,54 44,64 34,54M50,44C58,38 66,44 70,52M50,44"
                        "C42,50 34,44 30,36", stroke="#ffffff", stroke_width="2.6", opacity="0.85"))
        out.append(group([circle(32, 30, 1.6), circle(68, 60, 1.6), circle(62, 24, 1.2), circle(36, 58, 1.2)],
                         fill="#ffffff"))
    elif c.v == 3:
        out.append(fire(50, 60, 18, 32, LAVA, FLAME_I))
    elif c.v == 4:  # an eye
        out += [path("M26,44C34,32 66,32 74,44C66,56 34,56 26,44Z", fill="#fff4e6", stroke=INK, stroke_width="2.6"),
                circle(50, 44, 9, fill=c.gem or LAVA, stroke=INK, stroke_width="2"), circle(50, 44, 4, fill=INK),
                circle(46, 40, 2, fill="#ffffff"),
                ln("M28,30L34,36M72,30L66,36M30,60L36,54", dark(c.m, 0.4), 1.8)]
    elif c.v == 5:
        out.append(star(50, 44, 11, "#fff3a0", 2))
    out.append(hi("M30,34C32,26 38,20 44,18", 3))
    out.append(c.gems([(50, 80, 4.5), (32, 88, 3), (68, 88, 3)]))
    return out


def d_amulet(c):
    out = [bar("M22,6C24,30 38,44 50,48", c.a, 2.6, 2), bar("M78,6C76,30 62,44 50,48", c.a, 2.6, 2)]
    beads = [(26, 22), (33, 34), (42, 43), (74, 22), (67, 34), (58, 43)]
    out.append(group([circle(x, y, 2.8) for x, y in beads], fill=light(c.a, 0.3), stroke=INK, stroke_width="1.6"))
    out.append(rr(45, 44, 10, 10, 4, c.a))
    if c.v == 1:  # a stone disc with a watching eye
        out += [circle(50, 72, 22, fill=c.m, stroke=INK, stroke_width=n(SW)),
                ln("M34,62l6,4M64,84l-4,-6", dark(c.m, 0.3), 2),
                path("M34,72C40,62 60,62 66,72C60,82 40,82 34,72Z", fill="#fff4e6", stroke=INK, stroke_width="2.4"),
                circle(50, 72, 6.5, fill=c.gem or LAVA, stroke=INK, stroke_width="1.8"), circle(50, 72, 2.6, fill=INK)]
    else:
        out += [sh("M50,52C62,52 72,62 72,74C72,86 62,94 50,94C38,94 28,86 28,74C28,62 38,52 50,52Z", c.a),
                A.gem(50, 74, 14, c.gem or c.x, 2.6)]
    out.append(hi("M34,66C34,62 36,59 39,57", 2.4))
    out.append(c.gems([(50, 49, 3), (30, 78, 2.6), (70, 78, 2.6)][1 if c.v == 0 else 0:]))
    return out


def d_prism(c):
    cols = ["#ff6b6b", "#ffb347", "#ffe45c", "#6fd67a", "#5fb8ff", "#b58cff"]
    out = [path("M4,58L36,50V56Z", fill="#ffffff", stroke=INK, stroke_width="1.8")]
    for i, col in enumerate(cols):
        out.append(path("M62,%sL96,%sV%sL62,%sZ" % (n(46 + i * 2), n(34 + i * 9), n(43 + i * 9), n(48 + i * 2)),
                        fill=col))
    out += [sh("M46,14L80,80H12Z", glass_grad(c, c.m)), ln("M46,14L40,80M46,14L60,80", "#ffffff", 2, opacity="0.8"),
            hi("M40,26L24,58", 3), rr(8, 78, 76, 8, 4, c.a)]
    out.append(c.gems([(46, 82, 3)]))
    return out


def d_windchime(c):
    out = [bar("M50,4V14", c.a, 2, 1.6), loop(50, 6, 3, c.a, 2, 1.4),
           blob([(36, 20, 8), (50, 16, 10), (64, 20, 8)], "#ffffff", 3)]
    tubes = [(28, 30, 24), (39, 30, 34), (50, 30, 40), (61, 30, 34), (72, 30, 24)]
    out.append(path("".join("M%s,24V%s" % (x, y) for x, y, h in tubes), stroke=INK, stroke_width="1.6"))
    for x, y, h in tubes:
        out.append(rr(x - 3.5, y, 7, h, 3, c.m, 2.4))
    out += [path("M50,70V78", stroke=INK, stroke_width="1.6"),
            sh("M50,78C58,82 58,92 50,96C42,92 42,82 50,78Z", c.x, 2.4),
            hi("M26,34V48", 1.6)]
    return out


def d_armillary(c):
    out = [rr(30, 88, 40, 7, 3, c.a, SD), sh("M42,90H58L54,76H46Z", c.a, SD), bar("M50,76V68", c.a, 3, 2),
           oval_loop(50, 42, 36, 12, c.m, 4, 2.2, transform="rotate(-25 50 42)"),
           cab(50, 42, 11, c.gem or SKYBLUE, SD),
           oval_loop(50, 42, 36, 12, c.m, 4, 2.2, transform="rotate(25 50 42)"),
           loop(50, 42, 30, c.a, 3, 2.2), star(50, 8, 7, "#fff3a0", 2)]
    return out


def d_monstrance(c):
    out = [poly(star_path(50, 40, 42, 26, 16), fill=c.a, stroke=INK, stroke_width=n(SD)),
           poly(star_path(50, 40, 32, 22, 16, -78.75), fill=light(c.a, 0.4)),
           circle(50, 40, 20, fill=c.m, stroke=INK, stroke_width=n(SW)),
           circle(50, 40, 14, fill=CREAM, stroke=INK, stroke_width="2.4"),
           rr(46, 60, 8, 22, 3, c.a), ellipse(50, 72, 8, 4, fill=c.m, stroke=INK, stroke_width="2.2"),
           sh("M30,94C30,86 40,80 50,80C60,80 70,86 70,94Z", c.a)]
    out.append(A.gem(50, 40, 10, c.gem or SKYBLUE, 2.4))
    out.append(c.gems([(50, 88, 3.6), (50, 14, 3.4), (24, 40, 3.4), (76, 40, 3.4), (50, 66, 3)]))
    return out


# ----------------------------------------------------------------------------------------------
# Infernal things


SKULL = ("M0,-34C-22,-34 -30,-18 -30,-2C-30,10 -24,16 -18,20V30C-18,34 -14,36 -10,36H10C14,36 18,34 18,30V20"
         "C24,16 30,10 30,-2C30,-18 22,-34 0,-34Z")


def skull_shape(cx, cy, s, fill, eye, horns=None):
    """A skull about 60 x 70 at scale 1, centred on (cx, cy); eye is the glow in its sockets."""
    parts = []
    if horns:
        horn = "M-24,-18C-40,-22 -46,-40 -40,-54C-36,-42 -28,-36 -14,-30Z"
        parts += [path(horn, fill=horns, stroke=INK, stroke_width=n(SW / s)),
                  mirror([path(horn, fill=horns, stroke=INK, stroke_width=n(SW / s))], 0)]
    parts += [path(SKULL, fill=fill, stroke=INK, stroke_width=n(SW / s)),
              ellipse(-11, 0, 8, 9, fill=INK), ellipse(11, 0, 8, 9, fill=INK),
              path("M0,8L-4,16H4Z", fill=INK),
              path("M-8,24V34M0,24V35M8,24V34", stroke=INK, stroke_width=n(2.2 / max(s, 0.6))),
              path("M-20,-16C-16,-24 -10,-28 -4,-29", stroke="#ffffff", stroke_width=n(3 / max(s, 0.6)),
                   opacity="0.6")]
    if eye:
        parts += [circle(-11, 1, 3.6, fill=eye), circle(11, 1, 3.6, fill=eye)]
    return group(parts, transform="translate(%s,%s) scale(%s)" % (n(cx), n(cy), n(s)))


def d_skull(c):
    out = []
    if c.v == 1:  # horned and crowned
        out.append(skull_shape(50, 56, 1.05, c.m, c.gem or LAVA, horns=c.h))
        out.append(crown_shape(50, 26, 36, 20, c.a, []))
    else:
        out.append(skull_shape(50, 52, 1.15, c.m, c.gem or LAVA))
    out.append(c.gems([(50, 20, 4), (36, 22, 3), (64, 22, 3)]))
    return out


def d_skullcup(c):
    out = [sh("M24,22H76C78,40 72,52 64,56V62H36V56C28,52 22,40 24,22Z", c.m),
           ellipse(50, 22, 26, 5, fill=c.x, stroke=INK, stroke_width=n(SD)),
           ellipse(39, 38, 7, 8, fill=INK), ellipse(61, 38, 7, 8, fill=INK), path("M50,44L47,51H53Z", fill=INK),
           ln("M42,56V62M50,56V62M58,56V62", INK, 2),
           hi("M30,30C30,38 32,44 36,48", 3)]
    if c.gem:
        out += [circle(39, 39, 3.2, fill=c.gem), circle(61, 39, 3.2, fill=c.gem)]
    out += [rr(45, 62, 10, 18, 3, BONE), circle(45, 68, 3.5, fill=BONE, stroke=INK, stroke_width="2"),
            circle(55, 74, 3.5, fill=BONE, stroke=INK, stroke_width="2"),
            sh("M28,92C28,84 40,80 50,80C60,80 72,84 72,92Z", c.a)]
    return out


def d_mask(c):
    face = "M50,12C72,12 84,26 84,46C84,68 68,86 50,92C32,86 16,68 16,46C16,26 28,12 50,12Z"
    eye = "M26,44C30,36 42,36 44,46C38,51 30,50 26,44Z"
    out = [sh("M26,22C20,14 18,6 22,0C26,8 32,12 36,14ZM74,22C80,14 82,6 78,0C74,8 68,12 64,14Z", c.a, SD),
           sh(face, c.m),
           path("M50,12V92", stroke=light(c.m, 0.15), stroke_width="2"),
           path(eye, fill=INK), mirror([path(eye, fill=INK)]),
           circle(36, 45, 3, fill=c.x), circle(64, 45, 3, fill=c.x),
           ln("M24,60l8,4 -2,8M76,58l-7,5 3,7", light(c.m, 0.3), 1.8),
           path("M38,70C44,74 56,74 62,70C56,78 44,78 38,70Z", fill=INK),
           hi("M26,32C28,24 34,18 42,16", 3)]
    out.append(c.gems([(50, 28, 5), (30, 58, 3), (70, 58, 3)]))
    return out


def d_horn(c):
    horn = "M12,72C18,44 40,20 72,12C84,9 92,14 88,22C84,18 78,18 72,22C54,32 44,52 42,82Z"
    out = [sh(horn, c.m),
           ln("M24,56C30,58 36,62 40,66M34,38C40,42 46,46 48,50M50,24C54,28 58,32 60,36", dark(c.m, 0.3), 2),
           path("M82,12C86,12 90,16 88,22C84,18 80,18 76,20Z", fill=c.a),
           ellipse(27, 78, 16, 8, fill=dark(c.m, 0.45), stroke=INK, stroke_width=n(SD), transform="rotate(20 27 78)"),
           path("M18,66C26,70 34,74 42,76", stroke=INK, stroke_width="9"),
           path("M18,66C26,70 34,74 42,76", stroke=c.a, stroke_width="5"),
           hi("M22,52C28,38 38,28 50,20", 2.8)]
    out.append(c.gems([(30, 71, 4.2), (66, 22, 3.4), (44, 40, 3.2)]))
    return [move(out, 0, 2)]


def bone(x0, y0, x1, y1, r, fill):
    """A bone between two points, knobs of radius r."""
    a = math.atan2(y1 - y0, x1 - x0)
    px, py = -math.sin(a) * r * 0.7, math.cos(a) * r * 0.7
    knobs = []
    for x, y in ((x0, y0), (x1, y1)):
        knobs += [(x + px, y + py, r), (x - px, y - py, r)]
    shaft = path("M%s,%sL%s,%s" % (n(x0), n(y0), n(x1), n(y1)), stroke=INK, stroke_width=n(r * 1.3 + 2 * SD))
    inner = path("M%s,%sL%s,%s" % (n(x0), n(y0), n(x1), n(y1)), stroke=fill, stroke_width=n(r * 1.3))
    return (group([circle(x, y, r + SD) for x, y, _ in knobs], fill=INK) + shaft +
            group([circle(x, y, r) for x, y, _ in knobs], fill=fill) + inner)


def d_bonecharm(c):
    out = [bar("M16,6C18,40 34,56 50,58C66,56 82,40 84,6", LEATHER, 2.6, 1.8)]
    for t in (0.25, 0.42, 0.58, 0.75):
        x = 16 + 68 * t
        y = 6 + 52 * math.sin(math.pi * t) - (2 if t in (0.42, 0.58) else 8)
        out.append(sh("M%s,%sl-3,2 3,12 3,-12Z" % (n(x), n(y)), BONE, 1.8))
    out.append(bone(50, 58, 50, 90, 6, c.m))
    out.append(cab(50, 62, 5, c.x, 2))
    out.append(hi("M47,70V82", 2))
    return out


def d_heart(c):
    heart = ("M50,88C30,72 14,58 14,38C14,24 24,14 36,14C43,14 48,19 50,25C52,19 57,14 64,14C76,14 86,24 86,38"
             "C86,58 70,72 50,88Z")
    out = [blaze(50, 74, 80, 66, LAVA, EMBER),
           sh(heart, c.m),
           ln("M36,26C40,36 38,46 44,54M64,24C60,34 64,42 58,52M44,54C48,60 52,62 58,52", dark(c.m, 0.35), 2.4),
           ln("M40,60l6,6 -2,6M62,40l-6,4", c.x, 2.4),
           hi("M22,34C22,26 28,20 34,19", 3)]
    out.append(sh("M22,88C30,80 40,84 50,86C60,84 70,80 78,88L74,94H26Z", c.a, SD))
    out.append(c.gems([(50, 90, 3.6), (34, 90, 3), (66, 90, 3)]))
    return out


def d_brazier(c):
    out = [ln("M32,70L22,94M68,70L78,94M50,72V94", INK, 8), ln("M32,70L22,94M68,70L78,94M50,72V94", c.a, 3.5),
           blaze(50, 52, 66, 52, LAVA, EMBER),
           sh("M14,52H86C86,68 72,78 50,78C28,78 14,68 14,52Z", c.m),
           rr(11, 47, 78, 9, 4.5, c.a, SD),
           path("M24,62C34,68 66,68 76,62", stroke=dark(c.m, 0.3), stroke_width="2"),
           hi("M20,58C24,64 30,68 36,70", 2.6)]
    out.append(c.gems([(50, 66, 5), (30, 64, 3.6), (70, 64, 3.6), (20, 51.5, 2.8), (80, 51.5, 2.8)]))
    return out


def d_biggem(c):
    out = [blaze(50, 64, 84, 60, LAVA, EMBER),
           sh("M20,40C10,34 8,18 14,6C18,18 26,24 34,28Z", c.a, SD),
           sh("M80,40C90,34 92,18 86,6C82,18 74,24 66,28Z", c.a, SD)]
    col = c.gem or BLOOD
    pts = A.gem_points(50, 54, 38)
    out += [poly(pts, fill=col, stroke=INK, stroke_width=n(SW)),
            poly(A.gem_shine(50, 54, 38), fill="#ffffff", opacity="0.35"),
            ln("M12,44.5H88M29,24L40,44.5 50,92 60,44.5 71,24", dark(col, 0.3), 2),
            hi("M26,34L30,26", 3),
            sh("M18,44L12,50L22,52ZM82,44L88,50L78,52Z", c.a, 2.2)]
    out.append(c.gems([(50, 20, 4), (22, 48, 3.4), (78, 48, 3.4)]))
    return out


def d_book(c):
    out = [sh("M24,14H76C80,14 82,16 82,20V82C82,86 80,88 76,88H24Z", CREAM),
           ln("M78,20V84", dark(CREAM, 0.3), 1.6),
           sh("M18,12H72C76,12 78,14 78,18V80C78,84 76,86 72,86H18Z", c.m),
           rr(16, 12, 12, 76, 4, dark(c.m, 0.3)),
           sh("M78,40H88V56H78Z", c.a, SD),
           path("M78,18L70,12H78ZM78,80L70,86H78Z", fill=c.a, stroke=INK, stroke_width="2"),
           path("M34,48C40,38 60,38 66,48C60,58 40,58 34,48Z", fill="#fff4e6", stroke=INK, stroke_width="2.6"),
           circle(50, 48, 6.5, fill=c.x, stroke=INK, stroke_width="2"), circle(50, 48, 2.6, fill=INK),
           ln("M36,30l4,4M64,30l-4,4M36,66l4,-4M64,66l-4,-4", c.x, 2.4),
           hi("M32,18H66", 2.4)]
    out.append(c.gems([(50, 74, 4.5), (83, 48, 3), (50, 22, 3)]))
    return out


def d_urn(c):
    out = [path("M46,16C40,10 48,6 44,0M56,14C62,8 54,4 60,-2", stroke=light(c.m, 0.4), stroke_width="3",
                opacity="0.8"),
           sh("M34,24C34,14 66,14 66,24Z", c.a, SD), circle(50, 14, 4, fill=c.a, stroke=INK, stroke_width="2.4"),
           rr(37, 22, 26, 9, 3, c.a),
           sh("M38,30C22,38 18,62 32,82H68C82,62 78,38 62,30Z", c.m),
           rr(32, 80, 36, 10, 4, c.a, SD),
           ln("M26,48H74M24,58H76", dark(c.m, 0.3), 2.4),
           path("M30,52l5,3 5,-3 5,3 5,-3 5,3 5,-3 5,3 5,-3", stroke=c.x, stroke_width="1.8"),
           hi("M30,42C26,50 26,62 30,70", 3)]
    return out


def d_poker(c):
    out = [loop(50, 12, 7, c.m, 4),
           rr(46.5, 18, 7, 66, 3, c.m),
           grip(50, 20, 40, 10, c.h),
           sh("M46,82H54V92C54,98 62,98 64,92L70,86L74,90L66,100C58,106 46,102 46,92Z", c.m, SD),
           path("M54,92C54,98 62,98 64,92L70,86L74,90L66,100C58,106 50,102 48,96Z", fill=c.x, opacity="0.8"),
           hi("M48.5,44V78", 2)]
    return [rot(out, 35, 50, 56)]


def d_club(c):
    if c.v == 1:  # a thigh bone
        return [bone(30, 84, 70, 16, 9, c.m), hi("M44,64L58,38", 2.6), ln("M36,80l4,-6M66,24l-3,5", dark(c.m, 0.3), 2)]
    out = [sh("M44,96L40,60C36,40 34,24 40,12C46,4 62,4 66,14C70,26 62,44 58,60L54,96Z", c.m),
           path("M42,30l-6,-2 4,-4ZM64,22l6,-2 -3,6ZM60,44l6,2 -5,3Z", fill=c.m, stroke=INK, stroke_width="2"),
           ln("M46,20l4,6 -2,6M58,16l-3,8M52,40l2,6", c.x, 2.2),
           rr(41, 78, 14, 18, 5, c.h), hi("M42,20C42,30 44,40 46,50", 2.6)]
    return [rot(out, 25, 50, 52)]


def d_hook(c):
    out = [loop(50, 10, 6, c.a, 3.5),
           rr(46, 16, 8, 56, 3, c.m), rr(34, 26, 32, 7, 3, c.a),
           path("M50,72C50,90 20,90 18,66", stroke=INK, stroke_width="14"),
           path("M50,72C50,90 80,90 82,66", stroke=INK, stroke_width="14"),
           path("M50,72C50,90 20,90 18,66", stroke=c.m, stroke_width="7"),
           path("M50,72C50,90 80,90 82,66", stroke=c.m, stroke_width="7"),
           sh("M18,56L10,70H26Z", c.m, SD), sh("M82,56L74,70H90Z", c.m, SD),
           path("M30,84C28,92 20,96 14,94M70,84C72,92 80,96 86,94", stroke=c.x, stroke_width="4"),
           hi("M48.5,22V66", 2)]
    out.append(c.gems([(50, 44, 4.6), (50, 29.5, 3), (50, 78, 3.6)]))
    return out


def d_dreamcatcher(c):
    web = "".join("M50,38L%s,%s" % (n(50 + 24 * math.cos(math.radians(a))), n(38 + 24 * math.sin(math.radians(a))))
                  for a in range(0, 360, 45))
    out = [path("M32,58V78M50,62V84M68,58V78", stroke=INK, stroke_width="1.6")]
    for x, y in ((32, 78), (50, 84), (68, 78)):
        out.append(sh("M%s,%sC%s,%s %s,%s %s,%sC%s,%s %s,%s %s,%sZ" % (
            n(x), n(y), n(x + 6), n(y + 3), n(x + 5), n(y + 10), n(x), n(y + 14), n(x - 5), n(y + 10), n(x - 6),
            n(y + 3), n(x), n(y)), c.x, 2.2))
    out += [path(web, stroke=light(c.m, 0.4), stroke_width="1.4"),
            circle(50, 38, 12, fill="none", stroke=light(c.m, 0.4), stroke_width="1.4"),
            loop(50, 38, 26, c.m, 5), cab(50, 38, 4.5, c.gem or "#ff3bd4", 1.8),
            bar("M50,12V4", c.m, 2, 1.6)]
    return out


def d_moon(c):
    moon = "M64,14A36,36 0 1 0 64,86A48,48 0 0 1 64,14Z"
    out = [bar("M50,2V10", c.a, 2.4, 1.6), loop(50, 4, 3, c.a, 2, 1.4),
           path("M64,14C60,9 54,8 50,10", stroke=INK, stroke_width="1.6"),
           sh(moon, c.m), path("M36,70A32,32 0 0 0 54,84", stroke=dark(c.m, 0.2), stroke_width="3"),
           hi("M36,30A30,30 0 0 1 50,19", 3),
           path("M64,86V92", stroke=INK, stroke_width="1.6"), star(64, 94, 6, "#fff3a0", 2),
           path("M72,40V56", stroke=INK, stroke_width="1.4"), star(72, 60, 5, GOLD, 1.8),
           circle(34, 54, 2.2, fill=dark(c.m, 0.25)), circle(40, 66, 2.8, fill=dark(c.m, 0.25))]
    return out


# ----------------------------------------------------------------------------------------------
# Charms of luck and weather


def d_pebble(c):
    """A smooth stone: a lucky one with a four-leaf clover, or (variant 1) a cinder with glowing cracks."""
    stone = "M16,62C14,42 32,28 54,28C76,28 88,42 86,60C84,78 68,86 48,86C30,86 18,78 16,62Z"
    out = [sh(stone, c.grad("r", [(0, light(c.m, 0.35), 1), (1, c.m, 1)], cx=0.4, cy=0.35)),
           path("M24,70C30,80 44,82 56,82", stroke=dark(c.m, 0.25), stroke_width="2.4"),
           hi("M26,52C30,42 38,36 48,34", 3)]
    if c.v == 1:
        cracks = "M30,50L40,58 36,66M40,58L52,56 60,64 72,60M52,56L56,44M60,64L58,74"
        out += [ln(cracks, c.x, 4.6, opacity="0.45"), ln(cracks, c.x, 2.4), ln(cracks, light(c.x, 0.6), 1)]
    else:
        petal = "M0,0C-2,-6 -10,-10 -12,-4C-14,2 -6,4 0,0Z"
        clover = [path(petal, fill=c.x, stroke=INK, stroke_width="2", transform="rotate(%d)" % a)
                  for a in (45, 135, 225, 315)]
        out += [move([ln("M0,0C2,6 2,10 6,14", LEAF_D, 2.4)] + clover, 52, 56)]
    out.append(c.gems([(70, 46, 4), (30, 64, 3)]))
    return out


def d_horseshoe(c):
    """A horseshoe, ends up to hold the luck in, with its nail holes."""
    shoe = "M22,14C8,40 14,88 50,88C86,88 92,40 78,14"
    out = [ln(shoe, INK, 22), ln(shoe, c.m, 16), ln(shoe, light(c.m, 0.35), 4, opacity="0.7"),
           rr(12, 6, 20, 12, 4, c.a), rr(68, 6, 20, 12, 4, c.a)]
    holes = [(19, 38), (22, 58), (32, 74), (81, 38), (78, 58), (68, 74)]
    out.append(group([rect(x - 2.5, y - 1.5, 5, 3, 1) for x, y in holes], fill=dark(c.a, 0.5)))
    out.append(c.gems([(50, 88, 5), (20, 12, 3), (80, 12, 3)]))
    return out


def d_bolt(c):
    """A thunderbolt: a zigzag of light with a bright core."""
    bolt = "M58,2L24,52H46L34,98L78,40H54L70,2Z"
    core = "M58,10L34,48H52L44,82L70,44H48L62,10Z"
    glow = c.grad("r", [(0, c.a, 0.8), (1, c.a, 0)])
    out = [circle(52, 50, 46, fill=glow), sh(bolt, c.m), path(core, fill=light(c.m, 0.6)),
           hi("M56,8L30,48", 2.4)]
    out.append(c.gems([(50, 50, 5), (60, 24, 3.4), (46, 76, 3.4)]))
    return out


def d_piggy_bank(c):
    """A piggy bank with a coin dropping into the slot on its back."""
    out = [rr(28, 72, 11, 16, 4, dark(c.m, 0.12)), rr(60, 72, 11, 16, 4, dark(c.m, 0.12)),
           path("M16,52C8,50 8,42 14,42", stroke=INK, stroke_width="2.6"),
           sh("M16,56C16,38 34,30 52,30C72,30 86,42 86,58C86,74 70,82 52,82C32,82 16,74 16,56Z", c.m),
           sh("M60,34L66,22L72,38Z", dark(c.m, 0.1), SD),
           sh("M84,50C92,50 94,54 94,58C94,62 92,66 84,66Z", light(c.m, 0.15), SD),
           circle(89, 56, 1.4, fill=INK), circle(89, 61, 1.4, fill=INK), circle(74, 48, 2.6, fill=INK),
           rr(40, 33, 18, 5, 2.5, dark(c.m, 0.5)),
           hi("M24,50C26,42 32,38 40,36", 3)]
    out.append(coin_face(49, 20, 9, c.x if c.x != "#ffffff" else GOLD))
    out.append(c.gems([(50, 62, 4.5)]))
    return out


def d_slingshot(c):
    """A forked slingshot with a rainbow band and a pebble in the pouch."""
    fork = "M50,96V62M50,62C50,50 30,46 24,20M50,62C50,50 70,46 76,20"
    band = "M24,20Q50,62 76,20"  # stretched in front of the prongs
    cols = ["#ff6b6b", "#ffd34d", "#5fd07a", "#5fb8ff"]
    out = [bar(fork, c.h, 7), grip(50, 74, 96, 10, c.a), hi("M47,66V72", 2), path(band, stroke=INK, stroke_width="11")]
    out += [path(band, stroke=col, stroke_width=n(8 - i * 2)) for i, col in enumerate(cols)]
    out += [sh("M40,41C40,47 60,47 60,41C60,37 40,37 40,41Z", LEATHER, 2.4),
            circle(50, 38, 4.5, fill=STONE, stroke=INK, stroke_width="1.8")]
    out.append(c.gems([(50, 84, 4)]))
    return out


def d_dandelion(c):
    """A dandelion clock: a stem with a round head of seeds, a few blowing away."""
    rays = "".join("M50,30L%s,%s" % (n(50 + 20 * math.cos(math.radians(a))), n(30 + 20 * math.sin(math.radians(a))))
                   for a in range(0, 360, 20))
    tips = [circle(50 + 21 * math.cos(math.radians(a)), 30 + 21 * math.sin(math.radians(a)), 2.6)
            for a in range(0, 360, 20)]
    out = [bar("M50,96C48,80 52,64 50,32", LEAF_D, 3, 2), leaf(50, 86, -150, 0.9), leaf(50, 80, -30, 0.8),
           path(rays, stroke=dark(c.m, 0.2), stroke_width="1.2"),
           group(tips, fill=c.m, stroke=INK, stroke_width="1.2"),
           circle(50, 30, 5, fill=c.x, stroke=INK, stroke_width="2")]
    for x, y in ((80, 12), (88, 24), (76, 2)):
        out += [path("M%s,%sl-6,6" % (n(x), n(y)), stroke=dark(c.m, 0.3), stroke_width="1.2"),
                circle(x, y, 2.4, fill=c.m, stroke=INK, stroke_width="1.2")]
    return out


def d_sunflower(c):
    """A sunflower in a pot, its face to the sun."""
    out = [bar("M50,66C50,56 48,48 50,36", LEAF_D, 3.5, 2.2), leaf(50, 58, -160, 0.9), leaf(50, 52, -20, 0.9),
           poly(star_path(50, 26, 26, 14, 16, -90), fill=c.x, stroke=INK, stroke_width="2.4"),
           circle(50, 26, 12, fill=c.a, stroke=INK, stroke_width=n(SD)),
           group([circle(50 + dx, 26 + dy, 1.4) for dx, dy in ((-5, -4), (0, -6), (5, -4), (-6, 1), (0, 0), (6, 1),
                                                                (-4, 6), (4, 6))], fill=dark(c.a, 0.4))]
    out += pot(c, c.m)
    out.append(c.gems([(50, 82, 4.5), (36, 67, 3), (64, 67, 3)]))
    return out


def d_music_box(c):
    """An open music box with its crank, notes rising from it."""
    note = "M0,0V-14L10,-17V-3"
    out = [sh("M18,48L30,18H86L74,48Z", light(c.m, 0.12)),  # the lid, thrown open
           sh("M24,44L32,24H80L72,44Z", c.x, 2.2),
           rr(14, 48, 64, 40, 5, c.m), rr(14, 48, 64, 9, 4, c.a, SD),
           rr(38, 64, 16, 10, 3, c.a, 2.4), circle(46, 69, 2, fill=INK),
           bar("M78,68H88V60", c.a, 3, 2), circle(88, 58, 4, fill=c.a, stroke=INK, stroke_width="2"),
           hi("M20,62V82", 2.6)]
    for x, y, s in ((40, 12, 0.8), (60, 6, 1.0)):
        out.append(group([path(note, stroke=INK, stroke_width="2.4"), circle(-2.5, 0, 3.5), circle(7.5, -3, 3.5)],
                         fill=c.h, stroke=INK, stroke_width="1.6",
                         transform="translate(%s,%s) scale(%s)" % (n(x), n(y + 14), n(s))))
    out.append(c.gems([(46, 52.5, 3.6), (24, 52.5, 3), (68, 52.5, 3)]))
    return out


def d_flail(c):
    """A flail: a handle, a short chain and a spiked ball."""
    out = [grip(30, 58, 96, 10, c.h), rr(24, 52, 12, 8, 3, c.a)]
    for x, y in ((34, 46), (40, 38), (46, 31)):
        out.append(oval_loop(x, y, 3.5, 5, c.a, 2.4, 1.6, transform="rotate(40 %s %s)" % (n(x), n(y))))
    out += [poly(star_path(64, 24, 24, 14, 10, -90), fill=c.a, stroke=INK, stroke_width=n(SD)),
            circle(64, 24, 15, fill=c.m, stroke=INK, stroke_width=n(SW)), hi("M54,20C56,15 60,12 64,12", 3)]
    out.append(c.gems([(64, 24, 5.5), (30, 56, 3)]))
    return out


def d_lotus(c):
    """A lotus open on its pad, a light rising from its heart."""
    petal = "M50,72C40,58 40,40 50,28C60,40 60,58 50,72Z"
    glow = c.grad("r", [(0, c.x, 0.8), (1, c.x, 0)])
    out = [circle(50, 40, 30, fill=glow),
           sh("M12,78C12,70 30,66 50,66C70,66 88,70 88,78C88,86 70,90 50,90C30,90 12,86 12,78Z", LEAF),
           path("M50,78L70,72", stroke=LEAF_D, stroke_width="2.4")]
    for a in (-70, 70, -40, 40):
        out.append(sh(petal, light(c.m, 0.2) if abs(a) == 70 else c.m, SD,
                      transform="rotate(%d 50 72)" % a))
    out += [sh(petal, light(c.m, 0.35), SD), hi("M47,36C45,44 45,52 47,60", 2.2)]
    out.append(c.gems([(50, 52, 4.5), (34, 60, 3), (66, 60, 3)]))
    return out


def d_bracelet(c):
    """A bangle seen from the front, beads round its near side."""
    out = [oval_loop(50, 50, 36, 24, c.m, 11),
           path("M16,56A36,24 0 0 0 84,56", stroke=dark(c.m, 0.25), stroke_width="3"),
           hi("M20,42A34,22 0 0 1 40,28", 3)]
    beads = [(50 + 36 * math.cos(math.radians(a)), 50 + 24 * math.sin(math.radians(a))) for a in (40, 65, 90, 115, 140)]
    out.append(group([circle(x, y, 4.5) for x, y in beads], fill=c.a, stroke=INK, stroke_width="2"))
    out.append(c.gems([(50, 74, 5), (29, 68, 3.4), (71, 68, 3.4)]))
    return out


def d_lava_lamp(c):
    """A lava lamp: a tapered glass of glowing liquid with blobs rising, on a metal base."""
    glass = "M40,16H60L70,64H30Z"
    glow = c.grad("l", [(0, light(c.x, 0.4), 1), (1, c.x, 1)], x1=0, y1=0, x2=0, y2=1)
    out = [sh(glass, glow, SD),
           group([ellipse(46, 54, 9, 7), ellipse(56, 36, 6, 8), ellipse(48, 24, 4, 4)], fill=c.h, stroke=INK,
                 stroke_width="1.8"),
           sh("M38,6H62L60,16H40Z", c.m, SD),
           sh("M30,64H70L78,94H22Z", c.m), rr(26, 62, 48, 6, 3, c.a, SD),
           hi("M38,22L34,56", 2.4), hi("M28,72L26,86", 2.6)]
    out.append(c.gems([(50, 80, 4.5), (36, 80, 3), (64, 80, 3)]))
    return out


def d_skull_candle(c):
    """A candle stuck on a skull, wax running down over the brow."""
    out = [skull_shape(50, 68, 0.62, c.m, c.gem or c.x),
           sh("M42,24H58V48H42Z", c.a, SD),
           path("M42,44C42,52 46,52 46,46ZM54,44C54,54 58,54 58,44Z", fill=c.a, stroke=INK, stroke_width="1.8"),
           ellipse(50, 24, 8, 2.4, fill=light(c.a, 0.25), stroke=INK, stroke_width="2"),
           ln("M50,24V19", INK, 2.2), fire(50, 20, 10, 20), hi("M45,28V44", 2.2)]
    out.append(c.gems([(50, 90, 3.6)]))
    return out


def d_water_clock(c):
    """A water clock: an upper bowl dripping into a marked jar on a stand."""
    water = c.x if c.x != "#ffffff" else SKYBLUE
    out = [rr(70, 10, 6, 80, 2.5, c.a), rr(64, 86, 28, 8, 3, c.a, SD), bar("M73,16H52", c.a, 3, 2),
           sh("M24,14H64C64,30 56,36 44,36C32,36 24,30 24,14Z", c.m),
           ellipse(44, 15, 20, 3, fill=water, stroke=INK, stroke_width="1.8"),
           path("M44,36V46", stroke=water, stroke_width="2.6"), circle(44, 52, 2.6, fill=water, stroke=INK,
                                                                        stroke_width="1.4"),
           sh("M26,58H62V88C62,92 58,94 54,94H34C30,94 26,92 26,88Z", glass_grad(c, SKYBLUE), SD),
           path("M28,74H60V88C60,90 58,92 54,92H34C30,92 28,90 28,88Z", fill=water, opacity="0.85"),
           ln("M26,66h8M26,74h8M26,82h8", dark(c.m, 0.3), 2), rr(22, 54, 44, 6, 3, c.m, SD),
           hi("M30,20C32,26 36,30 42,32", 2.4)]
    out.append(c.gems([(44, 25, 4.5), (73, 90, 3)]))
    return out


def d_astrolabe(c):
    """An astrolabe: a ring to hang it by, a disc of star circles and a turning rule."""
    out = [loop(50, 8, 5, c.a, 3, 2),
           circle(50, 54, 38, fill=c.a, stroke=INK, stroke_width=n(SW)),
           circle(50, 54, 31, fill=c.m, stroke=INK, stroke_width="2.4"),
           circle(50, 54, 20, fill="none", stroke=light(c.m, 0.4), stroke_width="1.6"),
           ellipse(50, 48, 26, 12, fill="none", stroke=light(c.m, 0.4), stroke_width="1.6"),
           rr(46, 14, 8, 6, 2, c.a, 2.2),
           rot([sh("M16,51H84V57H16Z", c.a, 2.2), sh("M50,54L44,51H56Z", c.a, 1.6)], -30, 50, 54),
           circle(50, 54, 4, fill=c.a, stroke=INK, stroke_width="2")]
    out += [star(x, y, 3.4, "#fff3a0", 1.2) for x, y in ((36, 40), (64, 70), (68, 42), (38, 68))]
    out.append(hi("M22,40C26,30 34,24 42,22", 2.6))
    out.append(c.gems([(50, 20, 3.2), (16, 54, 3), (84, 54, 3)]))
    return out


def d_pendulum(c):
    """A crystal pendulum swinging on its chain from a ring."""
    stone = "M50,50L64,62L50,96L36,62Z"
    out = [loop(50, 8, 6, c.a, 3, 2),
           path("M50,14V48", stroke=INK, stroke_width="4.6"),
           path("M50,14V48", stroke=c.a, stroke_width="2"),
           rr(44, 44, 12, 8, 3, c.a, 2.2),
           sh(stone, c.grad("l", [(0, light(c.m, 0.5), 1), (1, c.m, 1)])),
           path("M36,62H64M50,50V96M43,62L50,96 57,62", stroke=dark(c.m, 0.3), stroke_width="1.4"),
           hi("M40,63L48,86", 2.2)]
    out.append(c.gems([(50, 48, 3.2)]))
    return out


def d_sabre(c):
    """A sabre: a curved blade, a knuckle guard and a wrapped grip."""
    blade = "M42,66C36,44 42,18 64,0C60,22 56,44 54,66Z"
    out = [sh(blade, c.m), path("M47,62C44,44 48,24 60,8", stroke=dark(c.m, 0.3), stroke_width="2"),
           hi("M58,12C52,26 50,42 51,58", 2.4),
           sh("M34,64H62C66,64 68,68 64,70H34C30,70 30,64 34,64Z", c.a, SD),
           bar("M36,70C26,78 30,92 44,94", c.a, 3.5, 2.2),
           grip(48, 70, 92, 10, c.h), circle(48, 95, 5, fill=c.a, stroke=INK, stroke_width=n(SD))]
    out.append(c.gems([(48, 67, 4.5), (48, 95, 3.2), (53, 40, 3.2), (57, 24, 2.8)]))
    return [rot(out, 30)]


def d_whip(c):
    """A whip coiled in loops, thorns along the lash."""
    lash = "M38,80C12,70 10,36 36,26C60,18 84,32 78,56C72,76 46,74 44,56C42,42 58,38 62,48"
    out = [path(lash, stroke=INK, stroke_width="10"), path(lash, stroke=c.m, stroke_width="5"),
           path(lash, stroke=light(c.m, 0.35), stroke_width="1.4", opacity="0.8")]
    thorns = [(14, 50, 200), (22, 30, 240), (46, 20, 275), (70, 26, 315), (82, 46, 0), (76, 68, 45), (56, 72, 90),
              (42, 62, 160)]
    out.append(group([poly([(x + 5 * math.cos(math.radians(a)), y + 5 * math.sin(math.radians(a))),
                            (x + 2.5 * math.cos(math.radians(a + 90)), y + 2.5 * math.sin(math.radians(a + 90))),
                            (x - 2.5 * math.cos(math.radians(a + 90)), y - 2.5 * math.sin(math.radians(a + 90)))])
                      for x, y, a in thorns], fill=c.a, stroke=INK, stroke_width="1.4"))
    out += [rot([grip(0, 0, 30, 9, c.h), rr(-6, -6, 12, 8, 3, c.a, 2.4)], -50, 0, 0)]
    out[-1] = group([out[-1]], transform="translate(40,80)")
    out.append(c.gems([(40, 80, 3.4)]))
    return out


def d_cuckoo_clock(c):
    """A cuckoo clock: a little house with a roof, the bird at its door and weights on chains."""
    out = [ln("M40,70V86M60,70V80", INK, 1.8),
           sh("M36,86L40,80L44,86L40,96Z", c.a, 2), sh("M56,80L60,74L64,80L60,90Z", c.a, 2),
           sh("M24,36H76V72H24Z", c.m),
           sh("M16,40L50,10L84,40L78,44L50,20L22,44Z", c.a, SD),
           sh("M44,22H56V34H44Z", dark(c.m, 0.45), 2),
           sh("M56,28C62,24 68,26 66,30L60,31L66,32C64,36 58,34 56,32Z", c.h, 1.8),
           circle(58, 27.5, 1, fill=INK),
           circle(50, 54, 13, fill=c.a, stroke=INK, stroke_width=n(SD)),
           circle(50, 54, 9.5, fill=CREAM, stroke=INK, stroke_width="2"),
           ln("M50,54V47M50,54L55,57", INK, 2.2), hi("M28,42V68", 2.6)]
    out.append(c.gems([(50, 40, 3.2), (30, 66, 2.8), (70, 66, 2.8)]))
    return out


def d_lily(c):
    """A lily in a pot, six pointed petals round its stamens, rays of light behind."""
    petal = "M50,32C44,24 44,12 50,2C56,12 56,24 50,32Z"
    beams = "".join("M50,30L%s,%s" % (n(50 + 44 * math.cos(math.radians(a))), n(30 + 44 * math.sin(math.radians(a))))
                    for a in range(-165, 0, 30))
    out = [path(beams, stroke=c.x, stroke_width="3", opacity="0.6"),
           bar("M50,66C50,56 52,48 50,38", LEAF_D, 3.5, 2.2), leaf(50, 58, -160, 0.9), leaf(50, 54, -20, 0.9)]
    for a in range(0, 360, 60):
        out.append(sh(petal, c.m if a % 120 else light(c.m, 0.3), SD,
                      transform="translate(0,-2) rotate(%d 50 32)" % a))
    out += [path("M50,30L44,20M50,30L50,18M50,30L56,20", stroke=dark(c.a, 0.2), stroke_width="1.6"),
            group([circle(44, 20, 2), circle(50, 18, 2), circle(56, 20, 2)], fill=c.a, stroke=INK, stroke_width="1.2")]
    out += pot(c, c.h)
    out.append(c.gems([(50, 82, 4.5), (36, 67, 3), (64, 67, 3)]))
    return out


def d_vine(c):
    """A morning glory vine twining up a cane in a pot, its trumpet flowers open."""
    twine = "M50,66C40,60 40,52 50,48C60,44 60,36 50,32C40,28 40,20 50,16"
    out = [rr(47, 6, 6, 62, 3, BARK, 2.2),
           path(twine, stroke=INK, stroke_width="5"), path(twine, stroke=LEAF, stroke_width="2.4"),
           leaf(42, 56, 200, 0.7), leaf(58, 40, -20, 0.7), leaf(42, 26, 200, 0.6)]
    for x, y, r in ((64, 54, 10), (34, 38, 9), (62, 20, 8)):
        out += [poly(star_path(x, y, r, r * 0.82, 5, -90), fill=c.m, stroke=INK, stroke_width="2.2"),
                poly(star_path(x, y, r * 0.5, r * 0.2, 5, -90), fill=light(c.m, 0.6)),
                circle(x, y, r * 0.22, fill=c.x, stroke=INK, stroke_width="1.2")]
    out += pot(c, c.a)
    out.append(c.gems([(50, 82, 4.5), (36, 67, 3), (64, 67, 3)]))
    return out


# ----------------------------------------------------------------------------------------------
# The 156 artifacts come from tools/artifacts.json, one record per id: the English name, a short
# description of the picture (what the drawing must show, and what translators work from), the
# drawing with its look, and the name in the other thirteen languages. The same record writes the
# icon and the name key, so a name and its picture change together.

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "artifacts.json")
NAME_KEYS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "keys", "artifacts.json")
COUNT = 2 * GRADES * len(KINDS)  # two artifacts per grade and chest type
LANGS = ("ko", "ja", "ch", "cht", "de", "fr", "es", "it", "pt", "in", "ru", "vi", "th")  # besides "en"
LOOK_KEYS = {"m", "a", "h", "x", "v", "gem"}
WANDS = ("cloud", "star", "sun", "skull", "orb")
# Materials a record may name instead of writing the colour
MATERIALS = {k: v for k, v in globals().items() if k.isupper() and isinstance(v, str) and v.startswith("#")}


def wand(kind):
    return lambda c: d_wand(c, kind)


def drawings():
    """Every drawing a record may name: d_hammer as "hammer", the wands as "star_wand" and so on."""
    out = {k[2:]: v for k, v in globals().items() if k.startswith("d_") and callable(v) and k != "d_wand"}
    out.update({w + "_wand": wand(w) for w in WANDS})
    return out


def name_key(item_id):
    return "CHEST_ITEM_%02d" % (item_id + 1)


def load_table(path=TABLE):
    """The records by id, and the problems found in them (an empty list when the table is sound)."""
    try:
        with open(path, encoding="utf-8") as f:
            records = json.load(f)["artifacts"]
    except (OSError, ValueError, KeyError, TypeError) as e:
        return {}, ["%s: unreadable (%s)" % (os.path.basename(path), e)]
    draws, table, problems = drawings(), {}, []
    for pos, r in enumerate(records):
        where = "artifact %s" % (r.get("id") if isinstance(r, dict) else "#%d" % pos)
        if not isinstance(r, dict) or not isinstance(r.get("id"), int) or not 0 <= r["id"] < COUNT:
            problems.append("%s: needs an id from 0 to %d" % (where, COUNT - 1))
            continue
        if r["id"] in table:
            problems.append("%s: listed twice" % where)
        for field in ("name", "picture"):
            if not isinstance(r.get(field), str) or not r[field].strip():
                problems.append("%s: no %s" % (where, field))
        if r.get("draw") not in draws:
            problems.append("%s: unknown drawing %r" % (where, r.get("draw")))
        look = r.get("look")
        if not isinstance(look, dict) or set(look) - LOOK_KEYS:
            problems.append("%s: look may only set %s" % (where, ", ".join(sorted(LOOK_KEYS))))
        else:
            for k, v in look.items():
                if k == "v" and (not isinstance(v, int) or isinstance(v, bool)):
                    problems.append("%s: the variant v must be a whole number" % where)
                elif k != "v" and not (isinstance(v, str) and (v in MATERIALS or len(v) == 7 and v[0] == "#")):
                    problems.append("%s: %s is neither a colour nor a material: %r" % (where, k, v))
        names = r.get("names")
        missing = [c for c in LANGS if not isinstance(names, dict) or not isinstance(names.get(c), str)
                   or not names[c].strip()]
        if missing:
            problems.append("%s: no name in %s" % (where, ", ".join(missing)))
        table[r["id"]] = r
    problems += ["artifact %d: missing" % i for i in range(COUNT) if i not in table]
    return table, problems


def look_of(record):
    return {k: (MATERIALS.get(v, v) if k != "v" else v) for k, v in record["look"].items()}


def name_keys(table, old):
    """The name keys file: every artifact's names from the table; keys it does not own (the enemy
    trophies) stay as they are, in their place."""
    out = dict(old)
    for i in range(COUNT):
        r = table[i]
        values = {"en": r["name"]}
        values.update((c, r["names"][c]) for c in LANGS)
        out[name_key(i)] = values
    return json.dumps(out, ensure_ascii=False, indent=1) + "\n"


# ----------------------------------------------------------------------------------------------
# Fitting: every relic is centred and scaled into the padded square, whatever its drawing's extent.
# The extent is measured from the generated shapes themselves (curves and arcs sampled, transforms
# and line widths applied), so a redrawn relic stays framed without hand-tuned offsets.

BOX = 88.0  # the relic's larger side: 6 px of padding on a 100 px icon
FIT_MIN, FIT_MAX = 0.78, 1.15  # keep line weights close to the family's

_TOKEN = re.compile(r"[MmLlHhVvCcSsQqTtAaZz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
_ARGS = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}


def _mul(a, b):
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1], a[0] * b[2] + a[2] * b[3],
            a[1] * b[2] + a[3] * b[3], a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def _transform(text):
    m = (1, 0, 0, 1, 0, 0)
    for name, args in re.findall(r"(\w+)\s*\(([^)]*)\)", text or ""):
        v = [float(x) for x in re.findall(r"[-+]?(?:\d+\.?\d*|\.\d+)", args)]
        if name == "translate":
            t = (1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0)
        elif name == "scale":
            t = (v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0)
        elif name == "rotate":
            a = math.radians(v[0])
            t = (math.cos(a), math.sin(a), -math.sin(a), math.cos(a), 0, 0)
            if len(v) == 3:
                t = _mul(_mul((1, 0, 0, 1, v[1], v[2]), t), (1, 0, 0, 1, -v[1], -v[2]))
        elif name == "matrix":
            t = tuple(v)
        else:
            continue
        m = _mul(m, t)
    return m


def _arc(x0, y0, rx, ry, phi, large, sweep, x1, y1):
    """Points along an SVG arc (endpoint form converted to centre form)."""
    if rx == 0 or ry == 0:
        return [(x1, y1)]
    rx, ry = abs(rx), abs(ry)
    c, s = math.cos(math.radians(phi)), math.sin(math.radians(phi))
    dx, dy = (x0 - x1) / 2, (y0 - y1) / 2
    xp, yp = c * dx + s * dy, -s * dx + c * dy
    k = xp * xp / (rx * rx) + yp * yp / (ry * ry)
    if k > 1:
        rx, ry = rx * math.sqrt(k), ry * math.sqrt(k)
    num = rx * rx * ry * ry - rx * rx * yp * yp - ry * ry * xp * xp
    den = rx * rx * yp * yp + ry * ry * xp * xp
    f = math.sqrt(max(0.0, num / den)) if den else 0.0
    if large == sweep:
        f = -f
    cxp, cyp = f * rx * yp / ry, -f * ry * xp / rx
    cx, cy = c * cxp - s * cyp + (x0 + x1) / 2, s * cxp + c * cyp + (y0 + y1) / 2
    t0 = math.atan2((yp - cyp) / ry, (xp - cxp) / rx)
    t1 = math.atan2((-yp - cyp) / ry, (-xp - cxp) / rx)
    dt = t1 - t0
    if sweep and dt < 0:
        dt += 2 * math.pi
    elif not sweep and dt > 0:
        dt -= 2 * math.pi
    out = []
    for i in range(1, 25):
        t = t0 + dt * i / 24
        ex, ey = rx * math.cos(t), ry * math.sin(t)
        out.append((cx + c * ex - s * ey, cy + s * ex + c * ey))
    return out


def _path_points(d):
    toks = _TOKEN.findall(d)
    pts, i, cmd = [], 0, "M"
    x = y = sx = sy = 0.0
    while i < len(toks):
        if toks[i].isalpha():
            cmd = toks[i]
            i += 1
            if cmd in "Zz":
                x, y = sx, sy
                continue
        up = cmd.upper()
        k = _ARGS[up]
        v = [float(t) for t in toks[i:i + k]]
        i += k
        rel = cmd.islower()
        ox, oy = (x, y) if rel else (0.0, 0.0)
        if up == "M":
            x, y = ox + v[0], oy + v[1]
            sx, sy = x, y
            pts.append((x, y))
            cmd = "l" if rel else "L"
        elif up == "L" or up == "T":
            x, y = ox + v[0], oy + v[1]
            pts.append((x, y))
        elif up == "H":
            x = (x if rel else 0.0) + v[0]
            pts.append((x, y))
        elif up == "V":
            y = (y if rel else 0.0) + v[0]
            pts.append((x, y))
        elif up in "CSQ":
            ctrl = [(ox + v[j], oy + v[j + 1]) for j in range(0, k, 2)]
            p0 = (x, y)
            if up == "Q":
                ctrl = [(p0[0] + 2 / 3.0 * (ctrl[0][0] - p0[0]), p0[1] + 2 / 3.0 * (ctrl[0][1] - p0[1])),
                        (ctrl[1][0] + 2 / 3.0 * (ctrl[0][0] - ctrl[1][0]),
                         ctrl[1][1] + 2 / 3.0 * (ctrl[0][1] - ctrl[1][1])), ctrl[1]]
            elif up == "S":
                ctrl = [p0] + ctrl
            for j in range(1, 17):
                pts.append(A._cubic(p0, ctrl[0], ctrl[1], ctrl[2], j / 16.0))
            x, y = ctrl[2]
        elif up == "A":
            nx, ny = ox + v[5], oy + v[6]
            pts.extend(_arc(x, y, v[0], v[1], v[2], int(v[3]), int(v[4]), nx, ny))
            x, y = nx, ny
    return pts


def _shape_points(e, tag):
    f = lambda k: float(e.get(k, 0))  # noqa: E731
    if tag in ("circle", "ellipse"):
        rx = f("r") if tag == "circle" else f("rx")
        ry = f("r") if tag == "circle" else f("ry")
        return [(f("cx") + rx * math.cos(a * math.pi / 16), f("cy") + ry * math.sin(a * math.pi / 16))
                for a in range(32)]
    if tag == "rect":
        x, y, w, h = f("x"), f("y"), f("width"), f("height")
        return [(x, y), (x + w, y), (x, y + h), (x + w, y + h)]
    if tag == "polygon":
        v = [float(t) for t in _TOKEN.findall(e.get("points", ""))]
        return list(zip(v[0::2], v[1::2]))
    if tag == "path":
        return _path_points(e.get("d", ""))
    return []


def extent(items, defs):
    """Bounding box (x0, y0, x1, y1) of the drawn shapes, outlines included; soft glows are left out."""
    text = '<svg xmlns="http://www.w3.org/2000/svg"><defs>%s</defs><g>%s</g></svg>' % ("".join(defs), "".join(items))
    root = ET.fromstring(text)
    fading = set()
    for gr in root.iter():
        if gr.tag.endswith("Gradient") and any(s.get("stop-opacity") in ("0", "0.0") for s in gr):
            fading.add(gr.get("id"))
    box = [1e9, 1e9, -1e9, -1e9]

    def walk(e, m, stroke, width):
        tag = e.tag.split("}")[-1]
        if tag == "defs":
            return
        m = _mul(m, _transform(e.get("transform")))
        stroke = e.get("stroke", stroke)
        width = float(e.get("stroke-width", width))
        fill = e.get("fill", "")
        soft = stroke in (None, "none") and (float(e.get("opacity", "1")) < 0.95 or
                                             fill.startswith("url(#") and fill[5:-1] in fading)
        if not soft:
            pad = width / 2 * math.sqrt(abs(m[0] * m[3] - m[1] * m[2])) if stroke not in (None, "none") else 0
            for px, py in _shape_points(e, tag):
                X, Y = m[0] * px + m[2] * py + m[4], m[1] * px + m[3] * py + m[5]
                box[0], box[1] = min(box[0], X - pad), min(box[1], Y - pad)
                box[2], box[3] = max(box[2], X + pad), max(box[3], Y + pad)
        for ch in e:
            walk(ch, m, stroke, width)

    walk(root, (1, 0, 0, 1, 0, 0), None, 1.0)
    return box


def fit(items, defs):
    x0, y0, x1, y1 = extent(items, defs)
    s = max(FIT_MIN, min(FIT_MAX, BOX / max(x1 - x0, y1 - y0)))
    tx, ty = 50 - s * (x0 + x1) / 2, 50 - s * (y0 + y1) / 2
    return group(items, transform="translate(%s,%s) scale(%s)" % (n(tx), n(ty), ("%.3f" % s).rstrip("0")))


# ----------------------------------------------------------------------------------------------
# Preciousness around the relic: glow from the nineteenth grade, a strong aura on the last two


SPARKLE_SPOTS = [(12, 12, 7), (88, 88, 6.5), (89, 12, 6), (11, 88, 5.5), (50, 5, 4.5)]


def sparkle_marks(items, fill):
    d = ""
    for cx, cy, r in items:
        q = r * 0.24
        a, b = n(q), n(r - q)
        d += "M%s,%sl%s,%s %s,%s -%s,%s -%s,%s -%s,-%s -%s,-%s %s,-%sz" % (
            n(cx), n(cy - r), a, b, b, a, b, a, a, b, a, b, b, a, b, a)
    return path(d, fill=fill, stroke=INK, stroke_width="1.4") if d else ""


def behind(c):
    g, out = c.g, []
    if g >= 24:
        k = 0.85 if g == 24 else 1.0
        aura = c.grad("r", [(0, c.core, k), (0.45, c.glow, k * 0.75), (0.8, c.glow, k * 0.35), (1, c.glow, 0)])
        out.append(circle(50, 50, 50, fill=aura))
        rays = []
        for i in range(12 if g == 24 else 16):
            a = math.radians(i * 360.0 / (12 if g == 24 else 16) + 7)
            rays.append("M50,50L%s,%s %s,%sZ" % (n(50 + 50 * math.cos(a - 0.09)), n(50 + 50 * math.sin(a - 0.09)),
                                                 n(50 + 50 * math.cos(a + 0.09)), n(50 + 50 * math.sin(a + 0.09))))
        beam = c.grad("r", [(0, "#ffffff", 1), (0.7, c.core, 0.7), (1, c.core, 0)])
        out.append(path("".join(rays), fill=beam))
    elif g >= 18:
        k = 0.3 + (g - 18) * 0.07
        out.append(circle(50, 50, 48, fill=c.grad("r", [(0, c.core, k), (0.6, c.glow, k * 0.5), (1, c.glow, 0)])))
    if g >= 18:
        out.append(circle(50, 50, 45, fill="none", stroke=c.glow, stroke_width="2.5", opacity="0.75"))
    if g >= 21:
        out.append(circle(50, 50, 40.5, fill="none", stroke=c.core, stroke_width="1.6", opacity="0.6"))
    return out


def sparkle_count(g):
    if g < 12:
        return 0
    return min(5, 1 + (g - 12) // 3)


def relic_svg(kind, g, draw, look):
    """One icon: the drawing fitted into the square, with the glow and sparkles of grade g of kind."""
    c = Ctx(kind, g, look)
    out = behind(c) + [fit(draw(c), c.defs)]
    grow = 1 + max(0, g - 18) * 0.06
    out.append(sparkle_marks([(x, y, r * grow) for x, y, r in SPARKLE_SPOTS[:sparkle_count(g)]], SPARKLE_FILL[kind]))
    return A.svg(100, 100, out, c.defs)


def item_svg(record):
    i = record["id"]
    return relic_svg(KINDS[i % 6 // 2], i // 6, drawings()[record["draw"]], look_of(record))


def pictures(table):
    return {"item_%03d.svg" % i: (lambda r=r: item_svg(r)) for i, r in table.items()}


def sync_name_keys(table, check_only):
    """Writes the artifacts' name keys from the table, or with check_only says whether they match it.
    Returns the problems."""
    try:
        with open(NAME_KEYS, encoding="utf-8") as f:
            text = f.read()
        old = json.loads(text)
    except (OSError, ValueError) as e:
        return ["tools/keys/artifacts.json: unreadable (%s)" % e]
    want = name_keys(table, old)
    if text == want:
        return []
    if check_only:
        return ["tools/keys/artifacts.json: names differ from tools/artifacts.json (run tools/make_items.py, "
                "then tools/merge_keys.py)"]
    with open(NAME_KEYS + ".tmp", "w", encoding="utf-8") as f:
        f.write(want)
    os.replace(NAME_KEYS + ".tmp", NAME_KEYS)
    print("make_items: wrote the artifacts' names to tools/keys/artifacts.json; run tools/merge_keys.py")
    return []


def merged_names(table):
    """Problems where a localization file does not show an artifact's name from the table."""
    problems = []
    for code in ("en",) + LANGS:
        name = "localizedText_%s.json" % code
        try:
            with open(os.path.join(A.ROOT, "assets", "localization", name), encoding="utf-8") as f:
                shown = {item["key"]: item["value"] for item in json.load(f)["items"]}
        except (OSError, ValueError, KeyError, TypeError) as e:
            problems.append("%s: unreadable (%s)" % (name, e))
            continue
        for i, r in sorted(table.items()):
            want = r["name"] if code == "en" else r["names"][code]
            if shown.get(name_key(i)) != want:
                problems.append("%s: %s is not %r (run tools/merge_keys.py)" % (name, name_key(i), want))
    return problems


def main(argv):
    if len(argv) == 3 and argv[1] == "--check-table":  # one table's records only, no pictures or keys
        problems = load_table(argv[2])[1]
        for m in problems:
            print(m)
        print("make_items --check-table: %d problem(s)" % len(problems))
        return 1 if problems else 0
    table, problems = load_table()
    if not problems:
        check_only = len(argv) > 1 and argv[1] == "--check"
        problems = sync_name_keys(table, check_only)
        if check_only and not problems:
            problems = merged_names(table)
    for m in problems:
        print(m)
    if problems:
        print("make_items: %d problem(s) before drawing" % len(problems))
        return 1
    return A.run("make_items", pictures(table), OUT, argv, shown="item/")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
