#!/usr/bin/env python3
"""Writes the game's vector art (chests, field, pickups, pop-ups, effects, HUD) under assets/art.

Everything is drawn from code so the 156 chest sprites stay one family and can be retuned in one
place. The output is deterministic and a file is only rewritten when its content changes.

The pictures are loaded by SDL_image's nanosvg, so only plain shapes, paths, linear/radial
gradients, opacity and transforms are used: no text, filters, masks, clip paths, patterns,
<use>, <style> or external references.

Usage:
  tools/make_art.py           write every picture
  tools/make_art.py --check   verify every expected picture exists and is a well-formed, small SVG
"""

import math
import os
import sys
import time
import xml.etree.ElementTree as ET

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ART = os.path.join(ROOT, "assets", "art")

INK = "#2b1a0c"  # the one outline colour of the whole game
LINE = 6  # silhouette outline at 100 px per world unit
MAX_BYTES = 8192
GRADES = 26
KINDS = ("land", "sky", "devil")

# ----------------------------------------------------------------------------------------------
# Small helpers


def n(v):
    """A number written short: at most one decimal, no trailing or leading zeros (".5")."""
    s = "%.1f" % v
    if s.endswith(".0"):
        s = s[:-2]
    if s == "-0":
        s = "0"
    if s.startswith("0."):
        s = s[1:]
    elif s.startswith("-0."):
        s = "-" + s[2:]
    return s


def tight(d):
    """Path data without the separators before minus signs, which the SVG grammar does not need."""
    return d.replace(",-", "-").replace(" -", "-")


def pts(seq):
    return " ".join("%s,%s" % (n(x), n(y)) for x, y in seq)


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return "#%02x%02x%02x" % tuple(int(round(x + (y - x) * t)) for x, y in zip(ra, rb))


def dark(c, t=0.3):
    return mix(c, INK, t)


def light(c, t=0.4):
    return mix(c, "#ffffff", t)


def attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = n(v)
        elif isinstance(v, str) and v.startswith("0.") and v[2:].isdigit():
            v = v[1:]
        out.append('%s="%s"' % (k, v))
    return " ".join(out)


def el(tag, **kw):
    return "<%s %s/>" % (tag, attrs(kw))


def rect(x, y, w, h, rx=0, **kw):
    return el("rect", x=n(x), y=n(y), width=n(w), height=n(h), rx=n(rx) if rx else None, **kw)


def circle(cx, cy, r, **kw):
    return el("circle", cx=n(cx), cy=n(cy), r=n(r), **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=n(cx), cy=n(cy), rx=n(rx), ry=n(ry), **kw)


def path(d, **kw):
    if "fill" not in kw and "stroke" in kw:
        kw["fill"] = "none"  # a line, not a filled outline
    return el("path", d=tight(d), **kw)


def poly(p, **kw):
    return el("polygon", points=tight(pts(p)), **kw)


def group(items, **kw):
    return "<g %s>%s</g>" % (attrs(kw), "".join(items))


def pc(v):
    # Gradient geometry is written in percent: nanosvg reads bare fractions as user units.
    return "%s%%" % n(v * 100)


def stops(items):
    return "".join('<stop offset="%s" stop-color="%s"%s/>' % (n(o), c, "" if a >= 1 else ' stop-opacity="%s"' % n(a))
                   for o, c, a in items)


def lin_grad(gid, items, x1=0, y1=0, x2=0, y2=1):
    s = stops(items)
    return '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
        gid, pc(x1), pc(y1), pc(x2), pc(y2), s)


def rad_grad(gid, items, cx=0.5, cy=0.5, r=0.5):
    s = stops(items)
    extra = "".join(' %s="%s"' % (k, pc(v)) for k, v in (("cx", cx), ("cy", cy), ("r", r)) if v != 0.5)
    return '<radialGradient id="%s"%s>%s</radialGradient>' % (gid, extra, s)


def svg(w, h, body, defs=()):
    # Round joins and caps everywhere: the friendly, soft line of the whole game.
    head = '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">' % (
        n(w), n(h), n(w), n(h))
    d = "<defs>%s</defs>" % "".join(defs) if defs else ""
    return (head + "\n" + d + ("\n" if d else "") + '<g stroke-linejoin="round" stroke-linecap="round">\n' +
            "\n".join(b for b in body if b) + "\n</g>\n</svg>\n")


def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    p = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / points)
        p.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return p


def gem_points(cx, cy, r):
    return [(cx, cy + r), (cx - r, cy - 0.25 * r), (cx - 0.55 * r, cy - 0.8 * r), (cx + 0.55 * r, cy - 0.8 * r),
            (cx + r, cy - 0.25 * r)]


def gem_shine(cx, cy, r):
    return [(cx, cy + r), (cx - 0.45 * r, cy - 0.25 * r), (cx - 0.2 * r, cy - 0.8 * r),
            (cx + 0.2 * r, cy - 0.8 * r), (cx + 0.45 * r, cy - 0.25 * r)]


def closed(p):
    return "M" + " ".join("%s,%s" % (n(x), n(y)) for x, y in p) + "Z"


def rel(p):
    """A closed outline in relative steps (shorter than absolute points)."""
    out = "M%s,%sl" % (n(p[0][0]), n(p[0][1]))
    steps = []
    for (x0, y0), (x1, y1) in zip(p, p[1:]):
        steps.append("%s,%s" % (n(round(x1, 1) - round(x0, 1)), n(round(y1, 1) - round(y0, 1))))
    return out + " ".join(steps) + "z"


def gems(items, sw=2):
    """Cut gems like ui/gem.svg, (cx, cy, r, colour) each; one group and one shine path keep files small."""
    if not items:
        return ""
    by_colour = {}
    for x, y, r, c in items:
        by_colour.setdefault(c, []).append(rel(gem_points(x, y, r)))
    body = "".join(path("".join(d), fill=c) for c, d in by_colour.items())
    shine = "".join(rel(gem_shine(x, y, r)) for x, y, r, c in items if r >= 3.4)  # tiny gems need no shine
    if shine:
        body += path(shine, fill="#ffffff", opacity="0.5", stroke="none")
    return group([body], stroke=INK, stroke_width=n(sw))


def gem(cx, cy, r, color, sw=2.5):
    return gems([(cx, cy, r, color)], sw)


def sparkles(items, fill="#ffffff"):
    """Several four-point twinkles (cx, cy, r) as one path."""
    d = ""
    for cx, cy, r in items:
        q = r * 0.18
        a, b = n(q), n(r - q)
        d += "M%s,%sl%s,%s %s,%s -%s,%s -%s,%s -%s,-%s -%s,-%s %s,-%sz" % (
            n(cx), n(cy - r), a, b, b, a, b, a, a, b, a, b, b, a, b, a)
    return path(d, fill=fill) if d else ""


def sparkle(cx, cy, r):
    return sparkles([(cx, cy, r)])


def pearl(cx, cy, r, color):
    return (circle(cx, cy, r, fill=color, stroke=INK, stroke_width="2") +
            circle(cx - r * 0.35, cy - r * 0.35, r * 0.35, fill="#ffffff", opacity="0.85"))


# ----------------------------------------------------------------------------------------------
# Chest geometry, shared by all three families (130 x 110 px, bottom centre at 65,102).

CW, CH = 130, 110
CX = 65
BODY_X0, BODY_Y0, BODY_Y1 = 25, 64, 102
LID_Y0 = 66  # the lid's bottom edge; its dome tops out at y 32
DOME = "M23,66L23,52C23,38 42,32 65,32C88,32 107,38 107,52L107,66Z"


def _cubic(p0, p1, p2, p3, t):
    u = 1 - t
    return tuple(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d
                 for a, b, c, d in zip(p0, p1, p2, p3))


_DOME_SAMPLES = ([_cubic((23, 52), (23, 38), (42, 32), (65, 32), i / 60.0) for i in range(61)] +
                 [_cubic((65, 32), (88, 32), (107, 38), (107, 52), i / 60.0) for i in range(61)])


def dome_y(x):
    """Height of the lid's outline at x (for straps and spikes that sit on the dome)."""
    best = min(_DOME_SAMPLES, key=lambda p: abs(p[0] - x))
    return best[1]


def dome_band(x0, x1):
    """Closed path of a strap running from the lid's bottom edge up to the dome outline."""
    xm = (x0 + x1) / 2
    y0, y1, ym = dome_y(x0), dome_y(x1), dome_y(xm)
    qy = 2 * ym - (y0 + y1) / 2  # control point that puts the curve through the dome at the middle
    return "M%s,%sV%sQ%s,%s %s,%sV%sZ" % (n(x0), n(LID_Y0), n(y0), n(xm), n(qy), n(x1), n(y1), n(LID_Y0))


# Per grade: body material, trim metal, gem colour (None before gems), and optional extras.
# The grade index is 0-based here; the names in the comments are the game's chest names.
LAND = [
    dict(body="#dcb46c", trim="#9c6b35", lock="#8b8f96", tex="wicker"),            # Wicker
    dict(body="#e3aa60", trim="#8a5a2b", lock="#8b8f96", tex="wood"),              # Pine
    dict(body="#b06d35", trim="#6b4222", lock="#7b808a", tex="wood"),              # Oak
    dict(body="#a4622e", trim="#727b88", tex="wood"),                              # Iron-Bound
    dict(body="#9a5a2c", trim="#d27c46", tex="wood"),                              # Copper
    dict(body="#8e4f2a", trim="#c9923f", tex="wood"),                              # Bronze
    dict(body="#7e8896", trim="#545d6a", tex="plate"),                             # Iron
    dict(body="#a9b8c8", trim="#66778b", gem="#e74c3c", tex="plate"),              # Steel
    dict(body="#8d9db0", trim="#4f5e72", gem="#e74c3c", tex="plate"),              # Steel Strongbox
    dict(body="#d5dce5", trim="#96a3b3", gem="#3d8bfd", tex="plate"),              # Silver
    dict(body="#30508f", trim="#d2d9e2", gem="#7fd3ff", tex="panel"),              # Silver Coffer
    dict(body="#8c2f2a", trim="#f2c14e", gem="#4fc3f7", tex="panel"),              # Gilded
    dict(body="#f7c948", trim="#c9851c", gem="#e8364f", tex="plate"),              # Gold
    dict(body="#7a2430", trim="#f7c948", gem="#e8364f", tex="panel"),              # Gold Coffer
    dict(body="#f4ede2", trim="#e0b24a", gem="#fff7f0", tex="panel", pearl=True),  # Pearl
    dict(body="#8e4fd1", trim="#f2c14e", gem="#d39bff", tex="panel"),              # Amethyst
    dict(body="#2d63d1", trim="#f2c14e", gem="#7cc4ff", tex="panel"),              # Sapphire
    dict(body="#1e9a62", trim="#f2c14e", gem="#6ff5b4", tex="panel"),              # Emerald
    dict(body="#c92a45", trim="#f2c14e", gem="#ff7a93", tex="panel"),              # Ruby
    dict(body="#cfefff", trim="#aebdce", gem="#ffffff", tex="panel"),              # Diamond
    dict(body="#f3c443", trim="#c17f16", gem="multi", tex="plate"),                # Jewel-Encrusted
    dict(body="#6a2a9e", trim="#f5c842", gem="multi", tex="panel"),                # Royal
    dict(body="#b3172f", trim="#f5c842", gem="multi", tex="panel"),                # Imperial
    dict(body="#1f7048", trim="#f5c842", gem="multi", tex="scales"),               # Dragon Hoard
    dict(body="#2b8c86", trim="#f5c842", gem="multi", tex="runes"),                # Ancient Titan
    dict(body="#fff1c2", trim="#f5b82e", gem="multi", tex="panel"),                # Mythic Crown
]

SKY = [
    dict(body="#f6f3ec", trim="#a8cbe6", tex="feather"),                           # Feather
    dict(body="#eaf5ff", trim="#8ec1ea", tex="cloud"),                             # Cloud
    dict(body="#d2f0ef", trim="#6cc6c9", tex="breeze"),                            # Breeze
    dict(body="#fdf8ff", trim="#b9a6e6", tex="rainbow"),                           # Rainbow
    dict(body="#ffc6d3", trim="#f59f6b", tex="sun"),                               # Dawn
    dict(body="#ffe9a8", trim="#f4a93b", tex="sun"),                               # Sunbeam
    dict(body="#b9a6e6", trim="#5b5fb8", tex="moon"),                              # Twilight
    dict(body="#c9d6ec", trim="#8d9fbf", gem="#eaf6ff", tex="plate"),              # Moonlight
    dict(body="#dfe8f7", trim="#9eb1cf", gem="#9fd6ff", tex="plate"),              # Moonstone
    dict(body="#34468f", trim="#f5d76e", gem="#fff3a0", tex="stars"),              # Starlight
    dict(body="#27418f", trim="#bfe6ff", gem="#7fd7ff", tex="stars"),              # Comet
    dict(body="#3fbfa5", trim="#9c7dff", gem="#c8fff0", tex="stars"),              # Aurora
    dict(body="#7d3fa5", trim="#ff9bd2", gem="#ffc2ec", tex="stars"),              # Nebula
    dict(body="#2b2266", trim="#f5d76e", gem="#9fd0ff", tex="stars"),              # Galaxy
    dict(body="#fbf9f2", trim="#f3d27a", gem="#7fd0ff", tex="panel"),              # Halo
    dict(body="#ffe3ea", trim="#f29bb0", gem="#ffd34d", tex="panel"),              # Cherub's
    dict(body="#fff4d6", trim="#e9b23c", gem="#8fe3ff", tex="panel"),              # Blessed
    dict(body="#fff0a8", trim="#e8a317", gem="#ffffff", tex="panel"),              # Radiant
    dict(body="#eef7ff", trim="#69a8e0", gem="#ffd34d", tex="panel"),              # Angel Wing
    dict(body="#d7e6fa", trim="#f2c14e", gem="#5fb8ff", tex="panel"),              # Archangel's
    dict(body="#fff6dc", trim="#f2b632", gem="#ff7a59", tex="panel"),              # Seraph's
    dict(body="#fdfbf5", trim="#e9b23c", gem="#a7e6ff", tex="panel"),              # Heaven's Gate
    dict(body="#5a9cf5", trim="#f7d25c", gem="#ffffff", tex="stars"),              # Celestial
    dict(body="#ffe27a", trim="#e39c12", gem="#7fd8ff", tex="panel"),              # Divine
    dict(body="#ffffff", trim="#f0b429", gem="#4f8dff", tex="panel"),              # Holy Throne
    dict(body="#fff3c4", trim="#f5b82e", gem="pastel", tex="panel"),               # Seraphic Crown
]

DEVIL = [
    dict(body="#8d8782", trim="#55504c", tex="ash"),                               # Ash
    dict(body="#4b3d36", trim="#5e4c44", tex="cracks"),                            # Charred
    dict(body="#e8dcc0", trim="#6e5f4d", tex="bone"),                              # Bone
    dict(body="#5c2b22", trim="#6a4a40", tex="cracks"),                            # Ember
    dict(body="#b23a2e", trim="#4f4446", tex="plate"),                             # Imp's
    dict(body="#c9a23d", trim="#4a3b2c", tex="ash"),                               # Brimstone
    dict(body="#3b2b2a", trim="#5a4a48", tex="cracks"),                            # Magma
    dict(body="#e3d6b6", trim="#4a3b33", gem="#ff3b3b", tex="bone"),               # Skull
    dict(body="#34422e", trim="#4a5a3a", gem="#b6ff4f", tex="thorns"),             # Thorn
    dict(body="#2c2340", trim="#5c4a80", gem="#b06bff", tex="shards"),             # Obsidian
    dict(body="#221c30", trim="#6a4fa0", gem="#d08bff", tex="shards"),             # Shadow
    dict(body="#3f2a58", trim="#7a5a9a", gem="#6bff8f", tex="wisps"),              # Cursed
    dict(body="#c2361f", trim="#4a3c3c", gem="#ffb02e", tex="cracks"),             # Hellfire
    dict(body="#6e0f1c", trim="#c9a24a", gem="#ff2d4a", tex="panel"),              # Blood Ruby
    dict(body="#3f7a2a", trim="#2f4a2a", gem="#c6ff3a", tex="thorns"),             # Venom
    dict(body="#6e6e7c", trim="#3e3e4a", gem="#ff4f3a", tex="stone"),              # Gargoyle's
    dict(body="#351b4a", trim="#8a5ac2", gem="#ff3bd4", tex="wisps"),              # Nightmare
    dict(body="#9c1828", trim="#4a2f35", gem="#ffcc33", tex="panel"),              # Demon's
    dict(body="#2f8f96", trim="#2f4f5f", gem="#aaffff", tex="wisps"),              # Soul
    dict(body="#2a2024", trim="#c9302c", gem="#ff5a1f", tex="cracks"),             # Hell Gate
    dict(body="#8e1424", trim="#d4a13a", gem="#ff3b2f", tex="panel"),              # Archdemon's
    dict(body="#141a3a", trim="#3fd0e0", gem="#7ffcff", tex="shards"),             # Abyssal
    dict(body="#5a1450", trim="#ff6a3f", gem="#ffd23f", tex="cracks"),             # Chaos
    dict(body="#c8361a", trim="#4a2c2c", gem="#ffd23f", tex="cracks"),             # Infernal
    dict(body="#1f1418", trim="#e0a93a", gem="#ff2d3a", tex="panel"),              # Demon Lord's
    dict(body="#3a0c14", trim="#f5b82e", gem="#ff3b2f", tex="cracks"),             # Infernal Crown
]

TABLES = {"land": LAND, "sky": SKY, "devil": DEVIL}
GLOW = {"land": "#ffd54a", "sky": "#cdeeff", "devil": "#ff5a1f"}
GLOW_CORE = {"land": "#fff6c2", "sky": "#ffffff", "devil": "#ffc24a"}
MULTI = ["#ff4f6d", "#4fc3f7", "#5ff0a8", "#c98bff", "#ffd34d"]
PASTEL = ["#ffb3d1", "#a7e6ff", "#c8ffd8", "#e0c4ff", "#fff3a0"]
GOLD, GOLD_D = "#ffd23f", "#d99a1a"

# Where gems go, in the order they are added as the grade rises (centre gem first).
GEM_SPOTS = [(65, 46), (45, 52), (85, 52), (45, 84), (85, 84), (32, 55), (98, 55), (52, 64.5), (78, 64.5),
             (32, 84), (98, 84), (28, 64.5), (102, 64.5), (65, 76)]


def gem_count(g):
    for limit, count in ((7, 0), (10, 1), (13, 3), (16, 5), (18, 7), (20, 9), (22, 11)):
        if g < limit:
            return count
    return 14


def strap_xs(g):
    """Centre and width of the vertical straps: two, then four from the tenth grade."""
    if g < 9:
        return [(38, 9), (92, 9)]
    return [(32, 5), (45, 6), (85, 6), (98, 5)]


def gem_colour(p, i):
    c = p.get("gem")
    if c == "multi":
        return MULTI[i % len(MULTI)]
    if c == "pastel":
        return PASTEL[i % len(PASTEL)]
    return c


def wings(x, y, s, fill, edge, rot=0, show_feathers=True):
    """A pair of feathered wings, rooted at (x, y) on the right and mirrored on the left."""
    d = ("M0,0C0,-16 8,-34 22,-44C24,-38 23,-34 21,-31C25,-29 25,-24 21,-21C24,-18 23,-13 18,-11"
         "C20,-7 17,-3 12,-2C12,2 8,4 2,5Z")
    lines = "M5,-6C9,-12 13,-19 17,-28M4,-2C8,-5 12,-8 16,-12"
    shapes, feathers = [], []
    for flip in (False, True):
        tr = "translate(%s,%s) rotate(%s) scale(%s,%s)" % (n(CW - x if flip else x), n(y), n(-rot if flip else rot),
                                                          n(-s if flip else s), n(s))
        shapes.append(path(d, transform=tr))
        feathers.append(path(lines, transform=tr))
    out = group(shapes, fill=fill, stroke=INK, stroke_width=n(4.5 / s))
    if show_feathers:
        out += group(feathers, fill="none", stroke=edge, stroke_width=n(2.2 / s))
    return out


def horn(s, flip, fill, tip):
    d = "M-7,4C1,-3 8,-14 12,-31C17,-16 13,-2 6,9Z"
    ridges = "M-1,0C2,-2 5,-3 7,-2M3,-8C5,-9 8,-10 10,-9M7,-16C8,-17 10,-18 12,-17"
    tipd = "M9.3,-20C10.6,-24 11.5,-27 12,-31C13.9,-25.5 14.6,-21 14.4,-17Z"
    tr = "translate(%s,40) scale(%s,%s)" % (n(35 if flip else 95), n(-s if flip else s), n(s))
    return group([path(d, fill=fill, stroke=INK, stroke_width=n(4 / s)),
                  path(tipd, fill=tip),
                  path(ridges, fill="none", stroke=dark(fill, 0.45), stroke_width=n(1.8 / s))], transform=tr)


def crown(cx, base, w, h, fill, gem_cols, spiky=False, star_tips=False):
    x0, x1 = cx - w / 2, cx + w / 2
    if spiky:
        # Five thin spikes, the middle one tallest.
        p = [(x0, base), (x0 - 2, base - h * 0.7), (x0 + w * 0.2, base - h * 0.35), (x0 + w * 0.33, base - h * 0.85),
             (cx - w * 0.1, base - h * 0.4), (cx, base - h * 1.05), (cx + w * 0.1, base - h * 0.4),
             (x1 - w * 0.33, base - h * 0.85), (x1 - w * 0.2, base - h * 0.35), (x1 + 2, base - h * 0.7), (x1, base)]
    else:
        p = [(x0, base), (x0 - 1, base - h * 0.72), (x0 + w * 0.25, base - h * 0.42), (cx, base - h),
             (x1 - w * 0.25, base - h * 0.42), (x1 + 1, base - h * 0.72), (x1, base)]
    out = [poly(p, fill=fill, stroke=INK, stroke_width="3.5")]
    out.append(poly([(x0 + 3, base - 3), (cx, base - h * 0.78), (x0 + w * 0.3, base - h * 0.35)], fill="#ffffff",
                    opacity="0.35"))
    out.append(rect(x0 - 1, base - 5, w + 2, 6, 2, fill=dark(fill, 0.25), stroke=INK, stroke_width="2.5"))
    if not spiky:
        tips = [(x0 - 1, base - h * 0.72), (cx, base - h), (x1 + 1, base - h * 0.72)]
        if star_tips:
            out.append(path("".join(rel(star_path(tx, ty - 1, 4.5, 2)) for tx, ty in tips), fill="#fff7c2",
                            stroke=INK, stroke_width="1.8"))
        else:
            out.append(group([circle(tx, ty - 1, 2.8) for tx, ty in tips], fill=light(fill, 0.3), stroke=INK,
                             stroke_width="2"))
    k = len(gem_cols)
    out.append(gems([(cx + (i - (k - 1) / 2.0) * (w / (k + 0.5)), base - 2.5, 3, c) for i, c in enumerate(gem_cols)],
                    1.6))
    return "".join(out)


def halo(cy, rx):
    ry = rx * 0.28
    return (ellipse(CX, cy, rx, ry, fill="none", stroke=INK, stroke_width="8") +
            ellipse(CX, cy, rx, ry, fill="none", stroke=GOLD, stroke_width="3.6") +
            path("M%s,%sC%s,%s %s,%s %s,%s" % (n(CX - rx * 0.7), n(cy - ry * 0.7), n(CX - rx * 0.3), n(cy - ry * 1.05),
                                               n(CX + rx * 0.1), n(cy - ry * 1.05), n(CX + rx * 0.3), n(cy - ry)),
                 fill="none", stroke="#fff7c2", stroke_width="1.6"))


def flame(cx, base, w, h):
    return "M%s,%sC%s,%s %s,%s %s,%sC%s,%s %s,%s %s,%sZ" % (
        n(cx - w / 2), n(base), n(cx - w / 2), n(base - h * 0.55), n(cx - w * 0.05), n(base - h * 0.6), n(cx),
        n(base - h), n(cx + w * 0.05), n(base - h * 0.6), n(cx + w / 2), n(base - h * 0.55), n(cx + w / 2), n(base))


def cloud_pair(s):
    """Two flat-bottomed clouds hugging the chest's bottom corners."""
    d = ""
    for cx, k in ((26, 1), (104, -1)):
        steps = [(3, -9, 5), (13, -5, 8), (10, 7, 7), (-1, 7, 5)]
        x, y = cx - 13 * k * s, 104.0
        d += "M%s,%s" % (n(x), n(y))
        for dx, dy, r in steps:
            d += "a%s,%s 0 0 %d %s,%s" % (n(r * s), n(r * s), 1 if k > 0 else 0, n(dx * k * s), n(dy * s))
        d += "Z"
    shine = "M%s,96a4,4 0 0 1 6,-3M%s,96a4,4 0 0 0 -6,-3" % (n(26 - 6 * s), n(104 + 6 * s))
    return path(d, fill="#ffffff", stroke=INK, stroke_width="2.5") + path(shine, stroke="#cfe8fa", stroke_width="2")


SPARKLE_SPOTS = [(18, 30, 6), (112, 26, 7), (14, 70, 5), (118, 66, 5), (40, 14, 5), (92, 12, 6), (8, 48, 4),
                 (124, 44, 4), (30, 92, 4), (101, 94, 4), (58, 8, 4), (76, 20, 3.5)]


def body_texture(kind, g, p):
    body, trim = p["body"], p["trim"]
    tex = p.get("tex", "")
    sh = dark(body, 0.28)
    hi = light(body, 0.35)
    out = []
    if tex == "wicker":
        for y in range(70, 100, 6):
            out.append(path("M26,%sH104" % y, stroke=sh, stroke_width="2"))
        for i, x in enumerate(range(30, 104, 8)):
            y0 = 67 + (i % 2) * 6
            for y in range(y0, 100, 12):
                out.append(path("M%s,%sv5" % (x, y), stroke=sh, stroke_width="2"))
    elif tex == "wood":
        out.append(path("M26,77H104M26,90H104", stroke=sh, stroke_width="2.5"))
        out.append(ellipse(58, 84, 3, 1.6, fill="none", stroke=sh, stroke_width="1.6"))
        out.append(ellipse(76, 71, 2.4, 1.3, fill="none", stroke=sh, stroke_width="1.6"))
    elif tex == "plate":
        out.append(rect(29, 68, 72, 24, 4, fill=hi, opacity="0.35"))
    elif tex == "panel":
        out.append(rect(29, 68, 72, 24, 4, fill=dark(body, 0.15), stroke=trim, stroke_width="2"))
    elif tex == "scales":
        d = "".join("M%s,%sa4,4 0 0 0 8,0" % (x, y) for row, y in enumerate((72, 80, 88))
                    for x in range(28 + (row % 2) * 4, 100, 8))
        out.append(path(d, stroke=light(body, 0.3), stroke_width="1.6"))
    elif tex == "runes":
        out.append(rect(29, 68, 72, 24, 4, fill=dark(body, 0.15), stroke=trim, stroke_width="2"))
        out.append(path("M52,84l3,-6 3,6M75,78v6l4,-3M60,88h10", fill="none", stroke="#b9fff4", stroke_width="1.8"))
    elif tex == "cloud":
        for cx, cy, r in ((34, 96, 7), (44, 98, 6), (86, 97, 7), (96, 95, 6), (58, 99, 5), (72, 99, 5)):
            out.append(circle(cx, cy, r, fill="#ffffff", opacity="0.8"))
    elif tex == "breeze":
        out.append(path("M30,78C38,72 46,84 54,78M76,90C84,84 92,96 100,90M30,92C36,88 42,94 48,90",
                        fill="none", stroke="#ffffff", stroke_width="2.5"))
    elif tex == "rainbow":
        for i, c in enumerate(("#ff9fb2", "#ffd27a", "#a8ecb0", "#9fd3ff")):
            out.append(rect(25, 70 + i * 6, 80, 6, fill=c))
    elif tex == "stars":
        for sx, sy, r in ((54, 89, 4), (77, 88, 3.5), (28, 75, 2.4), (102, 78, 2.4)):
            out.append(poly(star_path(sx, sy, r, r * 0.45), fill=trim))
    elif tex == "ash":
        for sx, sy in ((32, 72), (44, 90), (58, 84), (80, 74), (92, 92), (100, 70), (70, 95)):
            out.append(circle(sx, sy, 1.6, fill=sh))
    elif tex == "cracks":
        lava = GLOW["devil"] if g < 20 else "#ffb02e"
        out.append(path("M30,70L36,78 33,86 40,96M100,72L94,80 98,88 92,98M62,100L66,92 63,86", fill="none",
                        stroke=lava, stroke_width="2.4"))
    elif tex == "bone":
        out.append(path("M30,76C40,72 50,80 60,76M72,92C82,88 92,96 100,92", fill="none", stroke=sh,
                        stroke_width="1.8"))
    elif tex == "thorns":
        for sx in (30, 52, 78, 100):
            out.append(poly([(sx - 3, 92), (sx, 84), (sx + 3, 92)], fill=dark(body, 0.45)))
    elif tex == "shards":
        out.append(poly([(28, 68), (44, 68), (30, 90)], fill="#ffffff", opacity="0.16"))
        out.append(poly([(80, 100), (102, 72), (102, 100)], fill="#ffffff", opacity="0.1"))
    elif tex == "wisps":
        out.append(path("M30,96C34,86 26,80 34,72M96,96C100,86 92,80 100,72", fill="none", stroke=light(body, 0.45),
                        stroke_width="2", opacity="0.8"))
    elif tex == "stone":
        out.append(path("M34,68L38,76 34,82M96,84L90,90 94,98M60,92L66,96", fill="none", stroke=sh,
                        stroke_width="1.8"))
    return out


def lid_texture(kind, g, p):
    body, trim = p["body"], p["trim"]
    tex = p.get("tex", "")
    lid = p.get("lid", body)
    sh = dark(lid, 0.28)
    out = []
    if tex == "wicker":
        out.append(path("M26,58C40,54 90,54 104,58M28,48C42,42 88,42 102,48M38,39C50,35 80,35 92,39",
                        fill="none", stroke=sh, stroke_width="2"))
    elif tex == "wood":
        out.append(path("M25,52C38,45 92,45 105,52", fill="none", stroke=sh, stroke_width="2.5"))
    elif tex == "feather":
        for fx, rot in ((52, -25), (78, 25)):
            out.append(group([path("M0,-9C5,-5 5,5 0,9C-5,5 -5,-5 0,-9Z", fill="#ffffff", stroke=trim,
                                   stroke_width="1.6"), path("M0,-8V11", stroke=trim, stroke_width="1.4")],
                             transform="translate(%s,50) rotate(%s)" % (fx, rot)))
    elif tex == "cracks":
        lava = GLOW["devil"] if g < 20 else "#ffb02e"
        out.append(path("M34,46L40,52 37,58M92,44L88,50 94,56", fill="none", stroke=lava, stroke_width="2.2"))
    elif tex == "stars" and gem_count(g) < 5:
        out.append(poly(star_path(58, 40, 2.6, 1.1), fill=trim))
        out.append(poly(star_path(75, 39, 2.2, 1), fill=trim))
    # Emblems on the lid front before the first gem.
    if gem_count(g) == 0:
        if tex == "sun":
            rays = "".join("M%s,%sL%s,%s" % (n(65 + 7 * math.cos(a)), n(47 + 7 * math.sin(a)),
                                             n(65 + 10.5 * math.cos(a)), n(47 + 10.5 * math.sin(a)))
                           for a in [math.radians(i * 45) for i in range(8)])
            out.append(path(rays, stroke=trim, stroke_width="2.4"))
            out.append(circle(65, 47, 5, fill="#fff2a8", stroke=trim, stroke_width="2.2"))
        elif tex == "moon":
            out.append(path("M68,40A7.5,7.5 0 1 0 68,54A6,6 0 1 1 68,40Z", fill="#fff6c8", stroke=INK,
                            stroke_width="2"))
    return out


def straps(g, p, kind, on_lid):
    trim = p["trim"]
    rope = kind == "land" and g == 0
    bone = kind == "devil" and p.get("tex") == "bone"
    fill = p["body"] if bone else trim
    if bone:
        fill = light(p["body"], 0.35)
    shapes, shine, extra = [], "", []
    for x, w in strap_xs(g):
        if rope:
            w = 5
        x0, x1 = x - w / 2, x + w / 2
        if on_lid:
            shapes.append(path(dome_band(x0, x1)))
            shine += "M%s,%sV%s" % (n(x0 + 1.6), n(LID_Y0), n(dome_y(x0 + 1.6) + 2))
        else:
            shapes.append(rect(x0, BODY_Y0, w, BODY_Y1 - BODY_Y0))
            shine += "M%s,%sV%s" % (n(x0 + 1.6), BODY_Y0 + 2, BODY_Y1 - 3)
        if rope:
            y = dome_y(x) + 3 if on_lid else BODY_Y0 + 3
            y_bot = LID_Y0 - 2 if on_lid else BODY_Y1 - 2
            d = ""
            while y < y_bot:
                d += "M%s,%sl%s,3" % (n(x0), n(y), n(w))
                y += 4.5
            extra.append(path(d, stroke=dark(trim, 0.35), stroke_width="1.3"))
        if bone and not on_lid:
            extra.append(group([circle(x0, BODY_Y1 - 3, 3), circle(x1, BODY_Y1 - 3, 3)], fill=fill, stroke=INK,
                               stroke_width="2"))
        if kind == "devil" and p.get("tex") == "thorns":
            d = ""
            for ty in ((74, 86) if not on_lid else (54,)):
                d += closed([(x0, ty - 2.5), (x0 - 4, ty), (x0, ty + 2.5)])
                d += closed([(x1, ty - 2.5), (x1 + 4, ty), (x1, ty + 2.5)])
            extra.append(path(d, fill=trim, stroke=INK, stroke_width="1.5"))
    out = [group(shapes, fill=fill, stroke=INK, stroke_width="2.5"),
           path(shine, stroke="#ffffff", stroke_width="1.3", opacity="0.35")]
    return out + extra


def rivet_group(spots, trim, r=2.1):
    if not spots:
        return []
    return [group([circle(x, y, r) for x, y in spots], fill=light(trim, 0.35), stroke=INK, stroke_width="1.5")]


def rivets(g, p, on_lid, taken):
    if g < 3:
        return []
    spots = []
    xs = [x for x, _ in strap_xs(g)]
    if on_lid:
        if g >= 6:
            for x in xs:
                y = (dome_y(x) + LID_Y0) / 2 - 3
                if not any(abs(x - tx) < 5 and abs(y - ty) < 7 for tx, ty in taken):
                    spots.append((x, y))
        return rivet_group(spots, p["trim"])
    ys = [71, 86] if g < 6 else ([70, 79, 88] if g < 9 else [70, 90])
    for x in xs:
        for y in ys:
            if not any(abs(x - tx) < 5 and abs(y - ty) < 6 for tx, ty in taken):
                spots.append((x, y))
    return rivet_group(spots, p["trim"])


def corner_caps(g, p):
    if g < 6:
        return []
    trim = p["trim"]
    kw = dict(fill=trim, stroke=INK, stroke_width="2.5")
    return [path("M25,84V95A7,7 0 0 0 32,102H42Z", **kw), path("M105,84V95A7,7 0 0 1 98,102H88Z", **kw)]


def lock_plate(kind, g, p, y0):
    if kind == "devil" and g >= 7:
        bone = "#efe4c8" if p.get("tex") != "bone" else light(p["body"], 0.5)
        eye = p.get("gem") or "#ff3b3b"
        cy = y0 + 8
        return "".join([
            path("M%s,%sC%s,%s %s,%s %s,%sC%s,%s %s,%s %s,%sZ" % (
                55, n(cy + 4), 53, n(cy - 12), 77, n(cy - 12), 75, n(cy + 4), 75, n(cy + 8), 71, n(cy + 9), 71,
                n(cy + 13)) + "H59C59,%s 55,%s 55,%sZ" % (n(cy + 9), n(cy + 8), n(cy + 4)),
                fill=bone, stroke=INK, stroke_width="3"),
            circle(60.5, cy, 3.3, fill=INK), circle(69.5, cy, 3.3, fill=INK),
            circle(60.5, cy, 1.8, fill=eye), circle(69.5, cy, 1.8, fill=eye),
            poly([(65, cy + 3), (63.3, cy + 6.5), (66.7, cy + 6.5)], fill=INK),
            path("M62,%sV%sM65,%sV%sM68,%sV%s" % (n(cy + 9.5), n(cy + 13), n(cy + 9.5), n(cy + 13), n(cy + 9.5),
                                              n(cy + 13)), stroke=INK, stroke_width="1.4"),
        ])
    lock = p.get("lock", p["trim"])
    if sum(_rgb(lock)) < 300:
        lock = "#8d8790"  # a dark trim would hide the keyhole
    w = 18 if g < 12 else 20
    x0 = CX - w / 2
    kh = y0 + 8
    out = [rect(x0, y0, w, 22, 4, fill=lock, stroke=INK, stroke_width="3.5"),
           rect(x0 + 3, y0 + 2.5, w - 6, 3, 1.5, fill="#ffffff", opacity="0.45"),
           circle(CX, kh, 3, fill=INK), poly([(CX - 1.6, kh + 1), (CX + 1.6, kh + 1), (CX + 2.6, kh + 8),
                                              (CX - 2.6, kh + 8)], fill=INK)]
    if g >= 12:
        out.append(path("M%s,%sh4M%s,%sh-4" % (n(x0 + 2), n(y0 + 19), n(x0 + w - 2), n(y0 + 19)), stroke=INK,
                        stroke_width="1.4"))
    return "".join(out)


def chest_svg(kind, g, is_open):
    p = TABLES[kind][g]
    body, trim = p["body"], p["trim"]
    lid = p.get("lid", body)
    glow, core = GLOW[kind], GLOW_CORE[kind]
    defs, out = [], []

    # Aura and light behind the chest: from the twentieth grade, and always when open.
    aura = 0.0
    if g >= 19:
        aura = 0.3 + (g - 19) * 0.1
    if is_open:
        aura = max(aura, 0.7)
    if aura > 0:
        defs.append(rad_grad("a", [(0, core, min(1.0, aura + 0.15)), (0.5, glow, aura * 0.8), (1, glow, 0)]))
        out.append(ellipse(CX, 58, 64, 54, fill="url(#a)"))
    if g >= 21:
        out.append(ellipse(CX, 60, 58, 44, fill="none", stroke=glow, stroke_width="2.5", opacity="0.55"))
    if g >= 22 and not is_open:  # an open chest has its own beams
        k = 12
        rays = []
        for i in range(k):
            a = math.radians(i * 360.0 / k + 90 / k)
            b = 0.06 if g < 24 else 0.075
            rays.append("M65,60L%s,%s %s,%sZ" % (n(65 + 80 * math.cos(a - b)), n(60 + 80 * math.sin(a - b)),
                                                 n(65 + 80 * math.cos(a + b)), n(60 + 80 * math.sin(a + b))))
        defs.append(rad_grad("y", [(0, core, 0.9), (0.6, core, 0.5), (1, core, 0)]))
        out.append(path("".join(rays), fill="url(#y)"))

    # Ornaments that stand behind the chest.
    if kind == "devil" and g >= 19:
        f = (g - 19) / 6.0
        # Tongues rise from behind the box's lower sides, so the flames wrap the chest.
        tongues = [(22, 16, 52 + 18 * f), (36, 20, 70 + 16 * f), (52, 18, 74 + 14 * f), (78, 18, 74 + 14 * f),
                   (94, 20, 70 + 16 * f), (108, 16, 52 + 18 * f)]
        out.append(path("".join(flame(x, 100, w, h) for x, w, h in tongues), fill="#ff5a1f", stroke=INK,
                        stroke_width="3.5"))
        out.append(path("".join(flame(x, 100, w * 0.55, h * 0.8) for x, w, h in tongues), fill="#ffc83a"))
    if kind == "sky" and g >= 14:
        s = 0.55 + (g - 14) * 0.042
        wf = "#ffffff" if g < 23 else "#fff3c4"
        we = "#b9dcf5" if g < 23 else GOLD_D
        if g >= 20:
            s2 = 0.5 + (g - 20) * 0.03
            out.append(wings(104, 82, s2, wf, we, 22, show_feathers=False))
        out.append(wings(103, 62, s, wf, we))
    if kind == "devil" and g >= 14:
        s = 0.55 + (g - 14) * 0.04
        hf = "#efe3c2" if g < 20 else "#3a2a3a"
        tip = dark(hf, 0.25) if g < 20 else GOLD
        if is_open:
            out.append(group([horn(s, False, hf, tip), horn(s, True, hf, tip)], transform="translate(0,-10)"))
        else:
            out.append(horn(s, False, hf, tip))
            out.append(horn(s, True, hf, tip))

    crown_gems = []
    if g >= 21:
        crown_gems = [gem_colour(p, i) if p.get("gem") in ("multi", "pastel") else p["gem"]
                      for i in range(3)]
    crown_size = None
    if kind in ("land", "devil") and g >= 21:
        crown_size = (24, 14) if g < 23 else ((34, 21) if g < 25 else (40, 25))
    if kind == "sky" and g >= 23:
        crown_size = (30, 18) if g < 25 else (36, 22)

    if is_open:
        # The lid swung back past upright: we see its inner boards, lit from below, and its front lip on
        # top; a crown on the lid now stands up behind that lip.
        if crown_size:
            out.append(crown(CX, 20, crown_size[0] * 0.85, crown_size[1] * 0.85, GOLD, [],
                             spiky=(kind == "devil"), star_tips=(kind == "sky")))
        inner = dark(lid, 0.5)
        lid_d = "M25,60L17,27Q65,13 113,27L105,60Z"
        out.append(path(lid_d, fill=inner))
        defs.append(lin_grad("l", [(0, glow, 0.95), (0.6, glow, 0.25), (1, glow, 0)], y1=1, y2=0))
        out.append(path("M25,60L17,27Q65,13 113,27L105,60ZM24,42Q65,30 106,42", fill="url(#l)"))
        out.append(path("M22,44Q65,33 108,44M20,36Q65,24 110,36", stroke=dark(lid, 0.65), stroke_width="2"))
        out.append(path(lid_d, fill="none", stroke=INK, stroke_width=n(LINE)))
        out.append(path("M17,27Q65,13 113,27", stroke=INK, stroke_width="12"))
        out.append(path("M17,27Q65,13 113,27", stroke=trim, stroke_width="6"))
        out.append(path("M30,22.5Q65,14 100,22.5", stroke="#ffffff", stroke_width="1.6", opacity=".5"))
        # The opening, the treasure peeking over the rim and the light pouring out.
        defs.append(rad_grad("i", [(0, "#ffffff", 1), (0.45, core, 1), (1, glow, 1)], cy=0.8, r=0.7))
        out.append(path("M25,66L25,55Q65,44 105,55L105,66Z", fill="url(#i)", stroke=INK, stroke_width="4"))
        if kind == "land":
            coins = [(40, 58), (52, 55), (64, 53), (76, 55), (88, 58), (46, 60), (70, 58), (58, 59), (82, 60)]
            out.append(group([ellipse(x, y, 6.5, 3.2) for x, y in coins], fill="#ffcc33", stroke=INK,
                             stroke_width="1.8"))
            out.append(gem(64, 51, 4.5, "#e8364f", 1.6))
        elif kind == "sky":
            out.append(group([circle(44, 59, 6), circle(54, 56, 7), circle(76, 56, 7), circle(86, 59, 6)],
                             fill="#ffffff", stroke="#8ec1ea", stroke_width="1.6"))
            out.append(poly(star_path(65, 52, 8, 3.5), fill="#fff3a0", stroke=INK, stroke_width="1.8"))
        else:
            out.append(path(flame(48, 62, 10, 13) + flame(65, 62, 13, 19) + flame(82, 62, 10, 13), fill="#ff7a2a",
                            stroke=INK, stroke_width="1.8"))
            out.append(path(flame(48, 62, 5, 8) + flame(65, 62, 6.5, 12) + flame(82, 62, 5, 8), fill="#ffe066"))
        defs.append(lin_grad("r", [(0, core, 0.85), (1, glow, 0)], y1=1, y2=0))
        out.append(path("M44,56L20,2 40,0 56,54ZM59,54L55,-4 75,-4 71,54ZM74,54L90,0 110,2 86,56Z", fill="url(#r)"))

    # The box.
    out.append(rect(BODY_X0, BODY_Y0, 80, 38, 7, fill=body))
    out.append(rect(BODY_X0, 93, 80, 9, 4, fill=dark(body, 0.22)))
    out.extend(body_texture(kind, g, p))
    n_gems = gem_count(g)
    spots = GEM_SPOTS[:n_gems]
    if kind == "devil" and g >= 7:
        spots = [s for s in spots if s != (65, 76)]
    body_spots = [s for s in spots if s[1] > 70]
    out.extend(straps(g, p, kind, False))
    out.extend(corner_caps(g, p))
    if g >= 4:
        out.append(rect(BODY_X0 + 1, 94, 78, 7, 3, fill=dark(trim, 0.1), stroke=INK, stroke_width="2.5"))
        if 8 <= g < 20:  # higher grades carry gems instead
            out.extend(rivet_group([(x, 97.5) for x in (40, 52, 78, 90)], trim, 1.6))
    out.extend(rivets(g, p, False, body_spots))
    if kind == "land" and g >= 17:
        out.append(path("M50,90C55,84 59,93 65,88C71,93 75,84 80,90", fill="none", stroke=GOLD, stroke_width="2.2"))
    out.append(rect(30, 67, 70, 4, 2, fill="#ffffff", opacity="0.3"))
    out.append(rect(BODY_X0, BODY_Y0, 80, 38, 7, fill="none", stroke=INK, stroke_width=n(LINE)))

    if is_open:
        out.append(rect(21, 61, 88, 8, 3.5, fill=trim, stroke=INK, stroke_width="3.5"))
        out.append(rect(26, 62.5, 78, 2, 1, fill="#ffffff", opacity="0.45"))
        out.append(lock_plate(kind, g, p, 63))
    else:
        out.append(path(DOME, fill=lid))
        out.extend(lid_texture(kind, g, p))
        out.extend(straps(g, p, kind, True))
        out.extend(rivets(g, p, True, [s for s in spots if s[1] <= 60]))
        if kind == "land" and g >= 14:
            fil = ("M56,56C50,55 49,47 54,46C57,45.5 58,49 56,50"
                   "M74,56C80,55 81,47 76,46C73,45.5 72,49 74,50")
            if g >= 19:
                fil += "M52,40C56,36 62,38 60,42M78,40C74,36 68,38 70,42"
            out.append(path(fil, fill="none", stroke=GOLD, stroke_width="2.2"))
        out.append(path("M34,43C44,37 86,37 96,43", fill="none", stroke="#ffffff", stroke_width="4.5", opacity="0.45"))
        if kind == "devil" and g >= 8 and not crown_size:
            d = "".join(closed([(x - 4, dome_y(x) + 1.5), (x, dome_y(x) - 7.5), (x + 4, dome_y(x) + 1.5)])
                        for x in (55, 65, 75))
            out.append(path(d, fill=dark(trim, 0.1), stroke=INK, stroke_width="2.5"))
        out.append(path(DOME, fill="none", stroke=INK, stroke_width=n(LINE)))
        out.append(rect(21, 59, 88, 9, 4, fill=trim, stroke=INK, stroke_width="3.5"))
        out.append(rect(26, 60.5, 78, 2.2, 1.1, fill="#ffffff", opacity="0.45"))
        out.append(lock_plate(kind, g, p, 57))

    # Gems, in the order the grades add them; bigger as the grade rises.
    big, small = [], []
    for i, (x, y) in enumerate(spots):
        if is_open and y <= 60:
            continue  # the lid's gems face backwards when it is open
        c = gem_colour(p, i)
        if i == 0:
            r = 5 + (g - 7) * 0.2
        elif y == 64.5:
            r = 2.6 + (g - 16) * 0.08
        else:
            r = 3.2 + (g - 10) * 0.07
        if p.get("pearl"):
            out.append(pearl(x, y, r * 0.85, c))
        else:
            (big if r > 3.5 else small).append((x, y, r, c))
    out.append(gems(big, 2.2))
    out.append(gems(small, 1.6))

    if crown_size and not is_open:
        out.append(crown(CX, 36, crown_size[0], crown_size[1], GOLD, crown_gems, spiky=(kind == "devil"),
                         star_tips=(kind == "sky")))
    if kind == "sky" and g >= 14:
        rx = 12 + (g - 14) * 0.7
        out.append(halo(8 if crown_size else (22 if not is_open else 12), rx))
    if kind == "sky" and g >= 16:
        out.append(cloud_pair(0.8 + (g - 16) * 0.03))

    count = 0
    if g >= 20:
        count = min(8, (g - 19) * 2)
    if is_open:
        count = max(count, 4)
    out.append(sparkles([(x, y, r * (1.0 + max(0, g - 22) * 0.12)) for x, y, r in SPARKLE_SPOTS[:count]]))
    return svg(CW, CH, out, defs)


# ----------------------------------------------------------------------------------------------
# Field


def background_svg():
    # Drawn larger than the 5.625 x 10 unit window (the scene shows it at 6.4 x 11.4 units) so
    # that no edge shows on wider screens. Window area: x 39..601, y 70..1070.
    W, H = 640, 1140
    defs = [lin_grad("s", [(0, "#8fd3fb", 1), (1, "#e3f6ff", 1)]),
            lin_grad("f", [(0, "#a9dc78", 1), (0.5, "#9bd46d", 1), (1, "#8cc862", 1)]),
            rad_grad("h", [(0, "#fffbe0", 0.9), (1, "#fffbe0", 0)])]
    out = [rect(0, 0, W, 360, fill="url(#s)"), circle(500, 150, 110, fill="url(#h)"),
           circle(500, 150, 38, fill="#fff6c8", opacity="0.9")]
    for cx, cy, s in ((130, 140, 1.0), (380, 230, 0.8), (560, 300, 0.65)):
        out.append(path("M%s,%sh%sa%s,%s 0 0 0 -%s,-%sa%s,%s 0 0 0 -%s,-%sa%s,%s 0 0 0 -%s,%sa%s,%s 0 0 0 -%s,%sZ" % (
            n(cx - 60 * s), n(cy), n(120 * s), n(22 * s), n(22 * s), n(20 * s), n(28 * s), n(30 * s), n(30 * s),
            n(46 * s), n(16 * s), n(26 * s), n(26 * s), n(38 * s), n(6 * s), n(18 * s), n(18 * s), n(16 * s),
            n(38 * s)), fill="#ffffff", opacity="0.85"))
    out.append(path("M0,330C90,270 170,262 260,300C330,250 430,240 520,290C570,270 610,272 640,285V420H0Z",
                    fill="#b7dd9a"))
    out.append(path("M0,360C120,318 230,322 330,352C420,320 540,318 640,344V430H0Z", fill="#a3d47f"))
    out.append(rect(0, 380, W, H - 380, fill="url(#f)"))
    out.append(path("M0,372C150,392 480,392 640,372V420H0Z", fill="#9bd46d"))
    # A winding path up the field and the walkway across the lower field.
    out.append(path("M250,1140C270,1020 350,960 330,880C310,800 230,760 260,640C290,520 380,470 330,392L314,392"
                    "C350,470 250,520 226,640C200,760 270,800 290,880C310,960 220,1020 190,1140Z", fill="#e2cf9a"))
    out.append(path("M0,800C160,780 480,790 640,770V850C480,872 160,862 0,884Z", fill="#e2cf9a"))
    out.append(path("M0,812C160,792 480,802 640,782", fill="none", stroke="#efe0b5", stroke_width="6",
                    opacity="0.7"))
    # Soft grass tufts and flowers, sparse so the chests stay the brightest things.
    tufts = [(70, 470), (520, 500), (140, 640), (470, 660), (90, 960), (560, 940), (420, 1040), (60, 730),
             (600, 610), (330, 1000), (180, 540), (410, 560)]
    d = "".join("M%s,%sl5,-12 4,12 5,-9 3,9" % (x, y) for x, y in tufts)
    out.append(path(d, fill="none", stroke="#7fba55", stroke_width="3"))
    flowers = [(100, 500, "#fff6f0"), (545, 470, "#ffe27a"), (200, 700, "#ffd0e0"), (500, 720, "#fff6f0"),
               (120, 1000, "#ffe27a"), (590, 1010, "#ffd0e0"), (40, 620, "#fff6f0"), (450, 980, "#fff6f0")]
    for x, y, c in flowers:
        for a in range(0, 360, 72):
            out.append(circle(x + 4 * math.cos(math.radians(a)), y + 4 * math.sin(math.radians(a)), 3.2, fill=c))
        out.append(circle(x, y, 2.4, fill="#f5b82e"))
    out.append(ellipse(150, 420, 70, 10, fill="#8cc862", opacity="0.5"))
    out.append(ellipse(470, 430, 80, 10, fill="#8cc862", opacity="0.5"))
    return svg(W, H, out, defs)


def slot_svg():
    defs = [rad_grad("s", [(0, INK, 0.42), (0.65, INK, 0.22), (1, INK, 0)])]
    out = [ellipse(75, 25, 72, 22, fill="url(#s)"),
           ellipse(75, 25, 50, 12, fill=INK, opacity="0.12")]
    return svg(150, 50, out, defs)


# ----------------------------------------------------------------------------------------------
# Pickups (0.4 units)


def coin_base(fill, rim, shine):
    return [circle(20, 20, 17, fill=fill, stroke=INK, stroke_width="3.5"),
            circle(20, 20, 11.5, fill="none", stroke=rim, stroke_width="3"),
            path("M13,12Q20,8 27,12", fill="none", stroke=shine, stroke_width="3")]


def coin_a_svg():
    out = coin_base("#ffcc33", "#e09b12", "#fff3b0")
    out.append(rect(18, 14, 4, 12, 1.5, fill="#e09b12"))
    return svg(40, 40, out)


def coin_b_svg():
    out = coin_base("#cfe6ff", "#6fa8dc", "#ffffff")
    out.append(poly(star_path(20, 20.5, 8, 3.5), fill="#ffffff", stroke="#4f86c0", stroke_width="1.8"))
    return svg(40, 40, out)


def coin_c_svg():
    out = coin_base("#b0305c", "#6e1f5a", "#f59ab8")
    out.append(path("M14,20C14,13 26,13 26,20C26,23 24,24 23.5,26H16.5C16,24 14,23 14,20Z", fill="#f3e6d0",
                    stroke=INK, stroke_width="1.5"))
    out.append(circle(17.4, 19.5, 1.9, fill=INK))
    out.append(circle(22.6, 19.5, 1.9, fill=INK))
    out.append(path("M18.5,26V24M21.5,26V24", stroke=INK, stroke_width="1"))
    return svg(40, 40, out)


def key_shape(s=1.0, dx=0.0, dy=0.0, gem_col="#4fc3f7"):
    """A golden key lying diagonally, its bow up-left, in a 40 x 40 box scaled by s."""
    g = [path("M21,19L34,32M29,27L33,23M32,30L36,26", fill="none", stroke=INK, stroke_width="8"),
         path("M21,19L34,32M29,27L33,23M32,30L36,26", fill="none", stroke="#ffcc33", stroke_width="3.6"),
         circle(15, 13, 10, fill="#ffcc33", stroke=INK, stroke_width="3.5"),
         circle(15, 13, 6, fill="#e09b12"),
         gem(15, 13.5, 5.2, gem_col, 1.6),
         path("M9,7Q13,4 18,5", fill="none", stroke="#fff3b0", stroke_width="2.2")]
    return group(g, transform="translate(%s,%s) scale(%s)" % (n(dx), n(dy), n(s)))


def magic_key_svg():
    defs = [rad_grad("k", [(0, "#bff0ff", 0.9), (1, "#4fc3f7", 0)])]
    out = [circle(15, 13, 14, fill="url(#k)"), key_shape(), sparkle(30, 9, 4.5), sparkle(7, 31, 3)]
    return svg(40, 40, out, defs)


# ----------------------------------------------------------------------------------------------
# Reward pop-ups


def popup_gold_svg():
    out = []
    for cx, cy in ((24, 54), (48, 54), (36, 48), (14, 46), (58, 46), (26, 40), (46, 40), (36, 32)):
        out.append(ellipse(cx, cy, 13, 7, fill="#ffcc33", stroke=INK, stroke_width="3.5"))
        out.append(ellipse(cx, cy - 1, 7, 3, fill="none", stroke="#e09b12", stroke_width="2"))
    out.append(circle(50, 22, 12, fill="#ffcc33", stroke=INK, stroke_width="3.5"))
    out.append(rect(48.2, 16, 3.6, 12, 1.5, fill="#e09b12"))
    out.append(path("M44,16Q50,12 56,16", fill="none", stroke="#fff3b0", stroke_width="2.5"))
    out.append(sparkle(20, 20, 6))
    return svg(72, 72, out)


def popup_gem_svg():
    out = [poly([(36, 66), (6, 28), (19, 9), (53, 9), (66, 28)], fill="#4fc3f7", stroke=INK, stroke_width="4.5"),
           poly([(36, 66), (22, 28), (29, 9), (43, 9), (50, 28)], fill="#b3e9ff", opacity="0.8"),
           path("M6,28H66", stroke=INK, stroke_width="3"),
           path("M24,16L28,12", stroke="#ffffff", stroke_width="3"),
           sparkle(60, 10, 6)]
    return svg(72, 72, out)


def popup_key_svg():
    return svg(72, 72, [key_shape(1.75, 1, 1), sparkle(60, 12, 6)])


def item_frame_svg():
    defs = [rad_grad("c", [(0, "#fffaf0", 1), (1, "#ffe7b8", 1)])]
    out = [rect(5, 9, 100, 100, 20, fill="#8a5a2b", stroke=INK, stroke_width="6"),
           rect(5, 5, 100, 100, 20, fill="#f5c842", stroke=INK, stroke_width="6"),
           rect(15, 15, 80, 80, 13, fill="url(#c)", stroke="#c9851c", stroke_width="3"),
           rect(22, 19, 66, 10, 5, fill="#ffffff", opacity="0.5")]
    for x, y in ((15, 15), (95, 15), (15, 95), (95, 95)):
        out.append(circle(x, y, 4, fill="#ffe27a", stroke=INK, stroke_width="2"))
    return svg(110, 114, out, defs)


def lucky_svg():
    defs = [rad_grad("l", [(0, "#fff6c2", 0.9), (1, "#ffd54a", 0)])]
    out = [circle(36, 36, 34, fill="url(#l)"),
           poly(star_path(36, 38, 30, 14), fill="#ffd23f", stroke=INK, stroke_width="5"),
           poly(star_path(36, 38, 20, 9), fill="#ffe98a"),
           path("M26,26L32,20", stroke="#ffffff", stroke_width="3.5"),
           circle(36, 40, 6, fill="#ff7ab0", stroke=INK, stroke_width="2.2"),
           sparkle(62, 10, 6), sparkle(10, 62, 4)]
    return svg(72, 72, out, defs)


# ----------------------------------------------------------------------------------------------
# Effects


def burst(size, core, glow, ray, k, star_col, stars):
    c = size / 2.0
    defs = [rad_grad("b", [(0, "#ffffff", 1), (0.3, core, 0.9), (1, glow, 0)])]
    out = [circle(c, c, c, fill="url(#b)")]
    rays = []
    for i in range(k):
        a = math.radians(i * 360.0 / k)
        long_ = c * (0.95 if i % 2 == 0 else 0.7)
        rays.append("M%s,%sL%s,%s %s,%sZ" % (n(c + c * 0.15 * math.cos(a + 1.2)), n(c + c * 0.15 * math.sin(a + 1.2)),
                                             n(c + long_ * math.cos(a)), n(c + long_ * math.sin(a)),
                                             n(c + c * 0.15 * math.cos(a - 1.2)), n(c + c * 0.15 * math.sin(a - 1.2))))
    out.append(path("".join(rays), fill=ray, opacity="0.85"))
    for i, (fx, fy, fr) in enumerate(stars):
        if star_col == "sparkle":
            out.append(sparkle(fx * size, fy * size, fr * size))
        else:
            col = star_col[i % len(star_col)]
            out.append(poly(star_path(fx * size, fy * size, fr * size, fr * size * 0.45), fill=col, stroke=INK,
                            stroke_width="2"))
    return svg(size, size, out, defs)


BURST_STARS = [(0.2, 0.22, 0.07), (0.8, 0.18, 0.06), (0.86, 0.74, 0.07), (0.16, 0.8, 0.05), (0.5, 0.08, 0.05),
               (0.52, 0.9, 0.05)]


def burst_key_svg():
    s = 120
    defs = [rad_grad("b", [(0, "#ffffff", 1), (0.35, "#fff1a0", 0.9), (1, "#ffc83a", 0)])]
    out = [circle(60, 60, 60, fill="url(#b)")]
    rays = []
    for i in range(12):
        a = math.radians(i * 30)
        rays.append("M60,60L%s,%s %s,%sZ" % (n(60 + 58 * math.cos(a - 0.06)), n(60 + 58 * math.sin(a - 0.06)),
                                              n(60 + 58 * math.cos(a + 0.06)), n(60 + 58 * math.sin(a + 0.06))))
    out.append(path("".join(rays), fill="#ffe27a", opacity="0.8"))
    out.append(circle(60, 60, 26, fill="#ffcc33", stroke=INK, stroke_width="5"))
    out.append(circle(60, 60, 19, fill="none", stroke="#e09b12", stroke_width="3"))
    out.append(circle(60, 54, 6.5, fill=INK))
    out.append(poly([(56.5, 56), (63.5, 56), (66, 71), (54, 71)], fill=INK))
    for x, y, r in ((20, 24, 8), (100, 22, 7), (98, 96, 8), (22, 96, 6)):
        out.append(sparkle(x, y, r))
    return svg(s, s, out, defs)


def bolt(cx, cy, s, fill="#ffe23a"):
    p = [(2, -30), (-14, 4), (-2, 4), (-8, 30), (14, -6), (2, -6), (8, -30)]
    return poly([(cx + x * s, cy + y * s) for x, y in p], fill=fill, stroke=INK, stroke_width=n(4.5))


def blitz_svg():
    s = 130
    defs = [rad_grad("b", [(0, "#ffffff", 1), (0.3, "#fff59a", 0.8), (1, "#7fd7ff", 0)])]
    out = [circle(65, 65, 65, fill="url(#b)")]
    zig = []
    for i in range(6):
        a = math.radians(i * 60 + 15)
        x1, y1 = 65 + 24 * math.cos(a), 65 + 24 * math.sin(a)
        x2, y2 = 65 + 44 * math.cos(a + 0.2), 65 + 44 * math.sin(a + 0.2)
        x3, y3 = 65 + 60 * math.cos(a - 0.05), 65 + 60 * math.sin(a - 0.05)
        zig.append("M%s,%sL%s,%s %s,%s" % (n(x1), n(y1), n(x2), n(y2), n(x3), n(y3)))
    out.append(path("".join(zig), fill="none", stroke="#7fd7ff", stroke_width="6", opacity="0.8"))
    out.append(path("".join(zig), fill="none", stroke="#ffffff", stroke_width="2.5"))
    out.append(bolt(65, 65, 1.25))
    out.append(path("M62,38L52,62", stroke="#ffffff", stroke_width="3", opacity="0.7"))
    return svg(s, s, out, defs)


def fever_touch_svg():
    out = []
    for i in range(8):
        a = math.radians(i * 45 - 90)
        r = 8 if i % 2 == 0 else 5.5
        out.append(poly(star_path(50 + 36 * math.cos(a), 50 + 36 * math.sin(a), r, r * 0.45),
                        fill="#fff3a0" if i % 2 == 0 else "#ffffff", stroke=INK, stroke_width="1.8"))
    out.insert(0, circle(50, 50, 36, fill="none", stroke="#ffffff", stroke_width="3", opacity="0.6"))
    out.append(sparkle(50, 50, 10))
    return svg(100, 100, out)


def fever_auto_svg():
    defs = [rad_grad("f", [(0, "#fff8d0", 0), (0.6, "#fff0a0", 0), (0.8, "#ffe066", 0.75), (1, "#ffd54a", 0)])]
    out = [circle(50, 50, 50, fill="url(#f)"),
           circle(50, 50, 37, fill="none", stroke="#ffffff", stroke_width="2.5", opacity="0.7")]
    return svg(100, 100, out, defs)


def explode_svg():
    s = 150
    defs = [rad_grad("e", [(0, "#ffffff", 1), (0.35, "#ffe27a", 0.9), (0.7, "#ff9a3c", 0.5), (1, "#ff6a2a", 0)])]
    out = [circle(75, 75, 75, fill="url(#e)"),
           poly(star_path(75, 75, 62, 26, 10), fill="#ffd23f", stroke=INK, stroke_width="5"),
           poly(star_path(75, 75, 40, 18, 10, -72), fill="#fff3a0"),
           circle(75, 75, 14, fill="#ffffff")]
    for x, y, r in ((22, 22, 9), (130, 28, 8), (126, 124, 9), (24, 120, 7)):
        out.append(sparkle(x, y, r))
    return svg(s, s, out, defs)


# ----------------------------------------------------------------------------------------------
# Buttons and HUD


def potion(body_col, liquid, extra):
    """A round potion bottle on a round button; extra adds the emblem on the glass."""
    out = [circle(50, 52, 46, fill="#5a3a8e", stroke=INK, stroke_width="6"),
           circle(50, 48, 43, fill="#8e66d6"),
           path("M22,34Q50,10 78,34", fill="none", stroke="#ffffff", stroke_width="6",
                opacity="0.35"),
           rect(41, 14, 18, 14, 4, fill="#b07a44", stroke=INK, stroke_width="4"),
           rect(38, 24, 24, 9, 4, fill=body_col, stroke=INK, stroke_width="4"),
           path("M42,32V38C28,43 22,52 22,62C22,78 34,88 50,88C66,88 78,78 78,62C78,52 72,43 58,38V32Z",
                fill="#e8f6ff", stroke=INK, stroke_width="5"),
           path("M25,62C32,57 40,66 50,61C60,56 68,65 75,61C75,76 64,85 50,85C36,85 25,76 25,62Z", fill=liquid),
           path("M31,52Q33,45 40,42", fill="none", stroke="#ffffff", stroke_width="4",
                opacity="0.8")]
    out.extend(extra)
    return out


def potion_tap_svg():
    hand = ("M46,79V62C46,58.5 51,58.5 51,62V69C51,67 55,66.5 56,69C56,67 60,66.5 61,69.5C61.5,68 65,68 65,71"
            "V79C65,84 61,88 56,88H54C50,88 46,84 46,79Z")
    extra = [path(hand, fill="#ffe0c2", stroke=INK, stroke_width="3"),
             path("M40,56L36,52M48,52V47M57,55L61,51", stroke="#ffffff", stroke_width="2.6"),
             sparkle(76, 24, 6)]
    return svg(100, 100, potion("#ff7a59", "#ff9a6b", extra))


def potion_gold_svg():
    extra = []
    for y in (80, 74, 68):
        extra.append(ellipse(50, y, 12, 5, fill="#ffcc33", stroke=INK, stroke_width="3"))
    extra.append(ellipse(50, 67, 6, 2, fill="none", stroke="#e09b12", stroke_width="1.6"))
    extra.append(sparkle(76, 24, 6))
    return svg(100, 100, potion("#ffcc33", "#ffd85a", extra))


def potion_auto_svg():
    hand = ("M40,80V66C40,63 44,63 44,66V70C44,68 48,67.5 49,70C49,68 53,67.5 54,70.5C54.5,69 58,69 58,72V80"
            "C58,85 54,88 49,88C44,88 40,85 40,80Z")
    extra = [path(hand, fill="#ffe0c2", stroke=INK, stroke_width="3"),
             poly([(64, 54), (56, 68), (62, 68), (58, 80), (70, 63), (64, 63), (68, 54)], fill="#ffe23a", stroke=INK,
                  stroke_width="2.5"),
             sparkle(76, 24, 6)]
    return svg(100, 100, potion("#4fc3f7", "#7fd7ff", extra))


def blitz_button_svg():
    out = [circle(60, 64, 52, fill="#1f5fa8", stroke=INK, stroke_width="6"),
           circle(60, 60, 52, fill="#3d8bfd", stroke=INK, stroke_width="6"),
           circle(60, 60, 40, fill="#6fb3ff"),
           path("M28,40Q60,6 92,40", fill="none", stroke="#ffffff", stroke_width="7",
                opacity="0.4"),
           bolt(60, 60, 1.15)]
    return svg(120, 124, out)


def blitz_gauge_svg():
    # A white ring, tinted by the game; drawn as a radial fill around the blitz button.
    out = [circle(60, 60, 53, fill="none", stroke=INK, stroke_width="14"),
           circle(60, 60, 53, fill="none", stroke="#ffffff", stroke_width="8"),
           circle(60, 60, 55, fill="none", stroke="#ffffff", stroke_width="2", opacity="0.6")]
    return svg(120, 120, out)


def fever_bar_back_svg():
    return svg(113, 20, [rect(2, 2, 109, 16, 8, fill="#3a2618", stroke=INK, stroke_width="3"),
                         rect(6, 12, 101, 3, 1.5, fill="#000000", opacity="0.25")])


def fever_bar_fill_svg():
    # White so the game can tint it with the gauge colour.
    return svg(105, 13, [rect(0, 0, 105, 13, 6.5, fill="#ffffff"),
                         rect(4, 2, 97, 3, 1.5, fill="#ffffff", opacity="0.6"),
                         rect(0, 8, 105, 5, 2.5, fill="#000000", opacity="0.14")])


def hud_plate(w, icon, accent):
    out = [rect(31, 10, w - 36, 46, 23, fill="#2b1a0c", opacity="0.35"),
           rect(31, 6, w - 36, 46, 23, fill="#5a3a1e", stroke=INK, stroke_width="6"),
           rect(41, 12, w - 56, 9, 4.5, fill="#ffffff", opacity="0.18"),
           rect(w - 28, 14, 14, 30, 7, fill=accent, opacity="0.35")]
    out.extend(icon)
    return out


def hud_gold_svg():
    icon = [circle(31, 31, 26, fill="#ffcc33", stroke=INK, stroke_width="6"),
            circle(31, 31, 17, fill="none", stroke="#e09b12", stroke_width="5"),
            path("M22,20Q31,15 40,20", fill="none", stroke="#fff3b0", stroke_width="5")]
    return svg(290, 62, hud_plate(290, icon, "#ffcc33"))


def hud_gem_svg():
    icon = [poly([(31, 56), (6, 24), (17, 8), (45, 8), (56, 24)], fill="#4fc3f7", stroke=INK, stroke_width="6"),
            poly([(31, 56), (19, 24), (25, 8), (37, 8), (43, 24)], fill="#b3e9ff", opacity="0.8"),
            path("M6,24H56", stroke=INK, stroke_width="4")]
    return svg(200, 62, hud_plate(200, icon, "#4fc3f7"))


def lock_svg():
    out = [path("M30,46V32C30,12 70,12 70,32V46", fill="none", stroke=INK, stroke_width="16"),
           path("M30,46V32C30,12 70,12 70,32V46", fill="none", stroke="#b8c2cf", stroke_width="7"),
           rect(16, 42, 68, 52, 12, fill="#ffcc33", stroke=INK, stroke_width="6"),
           rect(24, 48, 52, 8, 4, fill="#ffffff", opacity="0.45"),
           circle(50, 66, 7, fill=INK),
           poly([(46, 68), (54, 68), (57, 84), (43, 84)], fill=INK)]
    return svg(100, 100, out)


# ----------------------------------------------------------------------------------------------
# The list of files


def pictures():
    pics = {}
    for kind in KINDS:
        for g in range(GRADES):
            for state in ("idle", "open"):
                pics["chest/%s_%02d_%s.svg" % (kind, g + 1, state)] = (
                    lambda k=kind, gg=g, o=(state == "open"): chest_svg(k, gg, o))
    pics.update({
        "map/map_0.svg": background_svg,  # the first map background is the starting field
        "field/slot.svg": slot_svg,
        "pickup/coin_a.svg": coin_a_svg,
        "pickup/coin_b.svg": coin_b_svg,
        "pickup/coin_c.svg": coin_c_svg,
        "pickup/magic_key.svg": magic_key_svg,
        "popup/gold.svg": popup_gold_svg,
        "popup/gem.svg": popup_gem_svg,
        "popup/key.svg": popup_key_svg,
        "popup/item_frame.svg": item_frame_svg,
        "popup/lucky.svg": lucky_svg,
        "effect/burst_gold.svg": lambda: burst(120, "#fff1a0", "#ffc83a", "#ffe27a", 16, "sparkle", BURST_STARS),
        "effect/burst_gem.svg": lambda: burst(120, "#bff0ff", "#4fc3f7", "#9fe0ff", 16, "sparkle", BURST_STARS),
        "effect/burst_item.svg": lambda: burst(130, "#ffd6f5", "#c06bff", "#f3b6ff", 12,
                                               ["#ff9ad5", "#d9a6ff", "#fff3a0"], BURST_STARS),
        "effect/burst_key.svg": burst_key_svg,
        "effect/blitz.svg": blitz_svg,
        "effect/fever_touch.svg": fever_touch_svg,
        "effect/fever_auto.svg": fever_auto_svg,
        "effect/explode.svg": explode_svg,
        "ui/potion_tap.svg": potion_tap_svg,
        "ui/potion_gold.svg": potion_gold_svg,
        "ui/potion_auto.svg": potion_auto_svg,
        "ui/blitz_button.svg": blitz_button_svg,
        "ui/blitz_gauge.svg": blitz_gauge_svg,
        "ui/fever_bar_back.svg": fever_bar_back_svg,
        "ui/fever_bar_fill.svg": fever_bar_fill_svg,
        "ui/hud_gold.svg": hud_gold_svg,
        "ui/hud_gem.svg": hud_gem_svg,
        "ui/lock.svg": lock_svg,
    })
    return pics


FORBIDDEN = {"text", "filter", "mask", "clipPath", "pattern", "use", "style", "image", "foreignObject", "symbol"}


def problems(rel, data, max_bytes=MAX_BYTES):
    """What is wrong with one picture, as a list of messages (empty when it is fine)."""
    out = []
    if len(data) >= max_bytes:
        out.append("%d bytes (limit %d)" % (len(data), max_bytes))
    try:
        root = ET.fromstring(data)
    except ET.ParseError as e:
        return out + ["not well-formed XML: %s" % e]
    if root.tag != "{http://www.w3.org/2000/svg}svg":
        out.append("root element is %s, not svg" % root.tag)
    vb = root.get("viewBox", "").split()
    if len(vb) != 4:
        out.append("no viewBox")
    ids = set()
    for e in root.iter():
        tag = e.tag.split("}")[-1]
        if tag in FORBIDDEN:
            out.append("uses <%s>, which the game's loader cannot draw" % tag)
        if e.get("id"):
            ids.add(e.get("id"))
        for k, v in e.attrib.items():
            if "href" in k:
                out.append("has a reference (%s)" % k)
            if k in ("class", "style", "filter", "mask", "clip-path"):
                out.append("uses the attribute %s" % k)
    for e in root.iter():
        for k in ("fill", "stroke"):
            v = e.get(k, "")
            if v.startswith("url(#") and v[5:-1] not in ids:
                out.append("%s refers to a missing gradient %s" % (k, v))
    return out


def run(tool, pics, root, argv, max_bytes=MAX_BYTES, shown=""):
    """The command line every art tool shares. pics maps a path under root to its SVG text (or a
    function making it). Without arguments the pictures that changed are written; with --check
    nothing is written and every picture must exist, pass the loader checks and be up to date.
    shown prefixes the paths in messages. Returns the exit code."""
    check_only = len(argv) > 1 and argv[1] == "--check"
    if len(argv) > 1 and not check_only:
        print(sys.modules["__main__"].__doc__)
        return 2
    start = time.time()
    written = same = total = 0
    failed = []
    for rel, make in sorted(pics.items()):
        data = (make() if callable(make) else make).encode("utf-8")
        full = os.path.join(root, rel)
        old = None
        if os.path.isfile(full):
            with open(full, "rb") as f:
                old = f.read()
        if check_only:
            if old is None:
                failed.append("%s%s: missing" % (shown, rel))
                continue
            failed.extend("%s%s: %s" % (shown, rel, m) for m in problems(rel, old, max_bytes))
            if old != data:
                failed.append("%s%s: out of date (run tools/%s.py)" % (shown, rel, tool))
            continue
        failed.extend("%s%s: %s" % (shown, rel, m) for m in problems(rel, data, max_bytes))
        total += len(data)
        if old == data:
            same += 1
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
        written += 1
    for m in failed:
        print(m)
    if check_only:
        print("%s --check: %d pictures, %d problem(s)" % (tool, len(pics), len(failed)))
    else:
        print("%s: %d pictures (%d written, %d unchanged), %d bytes, %.2f s" % (
            tool, written + same, written, same, total, time.time() - start))
    return 1 if failed else 0


def main(argv):
    return run("make_art", pictures(), ART, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
