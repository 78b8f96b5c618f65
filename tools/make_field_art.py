#!/usr/bin/env python3
"""Writes the field's creatures: the eighteen enemy kinds (four walk frames and three death frames
each), their health bar, the five guardians with their portraits and bullets, the hit and death
bursts, the guardian entry's panel and the video icon.

It draws with the helpers and the palette of make_art.py (one outline colour, thick soft lines,
flat fills with a light highlight). Every enemy comes from one row of KINDS: a body shape, its
colours and a few features; the frames only move that one description (bob, feet, squash), so the
126 pictures stay one family and a kind is retuned in one place. Enemies face left and stand on
y 96 of a 100 x 100 box; guardians face the viewer and stand on y 116 of a 100 x 120 box.

Usage:
  tools/make_field_art.py           write every picture
  tools/make_field_art.py --check   verify every picture exists and is a well-formed, small SVG
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as A  # noqa: E402

INK = A.INK
ART = A.ART
n = A.n
G = 96  # the enemies' ground line
LW = 5  # silhouette line in the 100 x 100 box
WHITE = "#ffffff"


def P(fmt, *v):
    """Path data from a format with %s holes, every number written short."""
    return fmt % tuple(n(x) for x in v)


def line(d, color=INK, w=LW, **kw):
    return A.path(d, stroke=color, stroke_width=n(w), **kw)


def shape(d, fill, w=LW, **kw):
    return A.path(d, fill=fill, stroke=INK, stroke_width=n(w), **kw)


def grp(items, transform=None, **kw):
    items = [i for i in items if i]
    if not items:
        return ""
    if not transform and not kw:
        return "".join(items)
    return A.group(items, transform=transform, **kw)


def squash(cx, cy, sx, sy):
    if abs(sx - 1) < 1e-3 and abs(sy - 1) < 1e-3:
        return None
    return "translate(%s,%s) scale(%s,%s) translate(%s,%s)" % (
        n(cx), n(cy), "%.3g" % sx, "%.3g" % sy, n(-cx), n(-cy))


def rot(deg, cx, cy):
    return "rotate(%s %s %s)" % (n(deg), n(cx), n(cy)) if abs(deg) > 0.05 else None


# ----------------------------------------------------------------------------------------------
# Enemies. A kind is one row: its shape, its colours and its features. Later rows are tougher:
# bigger, darker, more horns and armour.

# shape: slime | blob (round body on feet) | block (golem) | ghost | bat | shroom | knight | dragon
KINDS = [
    dict(name="slime", shape="slime", c="#7cd64a", w=58, h=44),
    dict(name="drop slime", shape="slime", c="#52b6f0", w=60, h=50, leaf="#5fbf3a"),
    dict(name="toadstool", shape="shroom", c="#f4e2c0", cap="#ef4b3c", spots=WHITE, w=46, h=52),
    dict(name="bat", shape="bat", c="#8a62c8", w=46, h=40, fangs=True),
    dict(name="goblin", shape="blob", c="#8cc63e", w=54, h=52, ears=True, weapon="club", fangs=True),
    dict(name="ghost", shape="ghost", c="#e8ecff", w=56, h=62, tongue=True),
    dict(name="toxic cap", shape="shroom", c="#d9c8e8", cap="#7b3fb0", spots="#b8f05a", w=52, h=58, fangs=True),
    dict(name="imp", shape="blob", c="#e8553e", w=54, h=54, horns=(13, "#fff0c8"), wings="#a83228",
         tail=True, weapon="trident", fangs=True),
    dict(name="rock golem", shape="block", c="#a7a08f", w=62, h=60, stones="#867f70"),
    dict(name="orc", shape="blob", c="#5f9a48", w=62, h=60, ears=True, helm="#8a7a6a", weapon="axe",
         fangs=True, tusks=True),
    dict(name="wraith", shape="ghost", c="#8fb4ff", w=60, h=70, crown="#ffc83a", wisps="#c8f0ff"),
    dict(name="horned brute", shape="blob", c="#b5562c", w=66, h=62, horns=(18, "#f3e2c0"),
         weapon="club", spikes="#e9d6b0", fangs=True, tusks=True),
    dict(name="frost golem", shape="block", c="#9ad8f0", w=66, h=66, stones="#6fb0d8", crystals="#e6fbff"),
    dict(name="knight", shape="knight", c="#b8c2cc", w=60, h=64, plume="#3f7fd8", weapon="sword"),
    dict(name="demon", shape="blob", c="#9a2a4a", w=66, h=66, horns=(22, "#2e2040"), wings="#5a1a3a",
         tail=True, weapon="trident", fangs=True, eye="#ffe45a"),
    dict(name="lava golem", shape="block", c="#4a3a3a", w=70, h=70, stones="#3a2c2c", cracks="#ff8a2a",
         eye="#ffd23a"),
    dict(name="dark knight", shape="knight", c="#4a4a66", w=66, h=70, plume="#e03a3a", weapon="greatsword",
         horns=(16, "#d8c8a0"), eye="#ff5a4a"),
    dict(name="dragonling", shape="dragon", c="#d8402c", w=68, h=64, belly="#ffd07a", wings="#8a1e1e",
         horns=(18, "#ffe9a8"), spikes="#ffc83a", tail=True, fangs=True),
]


class Pose:
    """How one frame moves the kind: body bob, squash, feet, wings, and whether it is dead."""

    def __init__(self, bob=0.0, sx=1.0, sy=1.0, feet=(0, 0, 0, 0), flap=0.0, swing=0.0, dead=False, wave=0, tilt=0.0):
        self.bob, self.sx, self.sy, self.feet, self.tilt = bob, sx, sy, feet, tilt
        self.flap, self.swing, self.dead, self.wave = flap, swing, dead, wave


def walk_pose(kind, i):
    a = i * math.pi / 2
    s = kind["shape"]
    if s == "slime":  # a hop: squashed, springing, airborne, landing
        return [Pose(0, 1.1, .88), Pose(-5, .93, 1.08), Pose(-8, 1, 1), Pose(-4, .96, 1.04)][i]
    if s in ("ghost", "bat"):
        return Pose(bob=-4 - 4 * math.sin(a), flap=[0, 1, 0, -1][i], wave=i, swing=4 * math.sin(a))
    # Feet pass each other: spread on frames 0 and 2 (body low), crossing on 1 and 3 (body high).
    front = (-10 * math.cos(a), -5 * max(0.0, math.sin(a)))
    back = (10 * math.cos(a), -5 * max(0.0, -math.sin(a)))
    return Pose(bob=-3 * abs(math.sin(a)), feet=front + back, swing=6 * math.cos(a),
                sx=1 + .03 * math.cos(2 * a), sy=1 - .03 * math.cos(2 * a), flap=[0, 1, 0, 1][i],
                tilt=3 * math.sin(a))  # a waddle: the body rocks over the foot it stands on


def eyes(bx, by, rx, ry, k, dead, glow=None, cross=INK):
    """Two eyes looking left, the near one bigger, with a cross frown above; crosses when dead."""
    r = max(6.5, min(rx, ry) * .27)
    e = [(bx - rx * .42, by - ry * .12, r), (bx + rx * .08, by - ry * .14, r * .85)]
    out = []
    if dead:
        d = "".join(P("M%s,%sl%s,%sM%s,%sl%s,-%s", x - q * .7, y - q * .7, q * 1.4, q * 1.4, x - q * .7, y + q * .7,
                      q * 1.4, q * 1.4) for x, y, q in e)
        return [line(d, cross, 3.5)]
    if glow:
        for x, y, q in e:
            out.append(A.ellipse(x, y, q * .9, q * .55, fill=glow, stroke=INK, stroke_width="2.5"))
        return out
    for x, y, q in e:
        out.append(A.circle(x, y, q, fill=WHITE, stroke=INK, stroke_width="3"))
        out.append(A.circle(x - q * .35, y + q * .1, q * .55, fill=INK))
        out.append(A.circle(x - q * .55, y - q * .2, q * .2, fill=WHITE))
    # Angry brows slanting down towards the middle of the face: hostile, still cute.
    tilt = 2 + k * .12
    (x0, y0, q0), (x1, y1, q1) = e
    d = P("M%s,%sL%s,%sM%s,%sL%s,%s", x0 - q0, y0 - q0 - 2 - tilt, x0 + q0 * .9, y0 - q0 - 1 + tilt * .4,
          x1 - q1 * .9, y1 - q1 - 1 + tilt * .4, x1 + q1, y1 - q1 - 2 - tilt)
    out.append(line(d, w=3.5))
    return out


def mouth(x, y, wdt, kind, dead):
    if dead:
        return [line(P("M%s,%sq%s,-3 %s,0", x - wdt / 2, y, wdt / 2, wdt), w=3)]
    d = P("M%s,%sQ%s,%s %s,%s", x - wdt / 2, y, x, y + wdt * .45, x + wdt / 2, y)
    out = [shape(d + "Z", "#6a1e24", w=3)]
    if kind.get("fangs"):
        f = wdt * .18
        out.append(A.path(P("M%s,%sl%s,%s %s,-%sZM%s,%sl%s,%s %s,-%sZ", x - wdt * .38, y + .5, f / 2, f * 1.4, f / 2,
                            f * 1.4, x + wdt * .12, y + 1, f / 2, f * 1.3, f / 2, f * 1.3),
                          fill=WHITE, stroke=INK, stroke_width="1.5"))
    if kind.get("tusks"):
        out.append(A.path(P("M%s,%sq-1.5,-5 1.5,-7M%s,%sq1.5,-5 -1.5,-7", x - wdt * .42, y + 5, x + wdt * .42, y + 5),
                          fill="none", stroke=INK, stroke_width="6"))
        out.append(A.path(P("M%s,%sq-1.5,-5 1.5,-7M%s,%sq1.5,-5 -1.5,-7", x - wdt * .42, y + 5, x + wdt * .42, y + 5),
                          fill="none", stroke="#fff6e0", stroke_width="3"))
    if kind.get("tongue"):
        out.append(shape(P("M%s,%sq2,7 6,1", x - 3, y + 1), "#ff7a9a", w=2.5))
    return out


def highlight(bx, by, rx, ry):
    return line(P("M%s,%sQ%s,%s %s,%s", bx - rx * .72, by - ry * .2, bx - rx * .6, by - ry * .78, bx - rx * .1,
                  by - ry * .86), WHITE, 4.5, opacity=".55")


def shade(bx, by, rx, ry, c):
    """The lighter top of a flat body: two tones, no gradient, like the chests."""
    return A.ellipse(bx + rx * .05, by - ry * .22, rx * .78, ry * .62, fill=A.light(c, .22))


def horns(bx, top, rx, look, sw=4):
    size, c = look
    out = ""
    for side in (-1, 1):
        x = bx + side * rx * .45
        tip = (x + side * size * .45, top - size)
        base = 5 + size * .12
        d = P("M%s,%sQ%s,%s %s,%sQ%s,%s %s,%sZ", x - base, top + 5, x - base + side * 3, top - size * .55, tip[0],
              tip[1], x + base + side * 3, top - size * .35, x + base, top + 5)
        out += shape(d, c, sw)
    return out


def feet(bx, rx, pose, c):
    """Two round feet under the body; the back one darker, drawn first."""
    fx, fy, bxo, byo = pose.feet
    fw = max(9.0, rx * .36)
    back = A.ellipse(bx + 5 + bxo, G - 4 + byo, fw, 5.5, fill=A.dark(c, .35), stroke=INK, stroke_width="4")
    front = A.ellipse(bx - 5 + fx, G - 4 + fy, fw, 5.5, fill=A.dark(c, .2), stroke=INK, stroke_width="4")
    return back, front


def weapon(kind, hx, hy, pose):
    w = kind.get("weapon")
    if not w:
        return ""
    wood, steel = "#a86a34", "#d8e0e8"
    if w == "club":
        body = (line(P("M%s,%sL%s,%s", hx + 2, hy + 4, hx - 7, hy - 24), INK, 10) +
                line(P("M%s,%sL%s,%s", hx + 2, hy + 4, hx - 7, hy - 24), wood, 5) +
                shape(P("M%s,%sc-8,-4 -10,-16 -2,-20c8,-3 14,4 11,13z", hx - 6, hy - 18), A.dark(wood, .05), 4))
    elif w == "axe":
        body = (line(P("M%s,%sL%s,%s", hx + 2, hy + 4, hx - 4, hy - 28), INK, 9) +
                line(P("M%s,%sL%s,%s", hx + 2, hy + 4, hx - 4, hy - 28), wood, 4.5) +
                shape(P("M%s,%sc-13,-3 -19,8 -18,19c7,-5 15,-4 21,-3z", hx - 3, hy - 28), steel, 3.5) +
                line(P("M%s,%sq-8,2 -12,10", hx - 6, hy - 24), WHITE, 2.5, opacity=".8"))
    elif w == "trident":
        top = hy - 34
        body = (line(P("M%s,%sL%s,%s", hx, hy + 6, hx - 2, top + 6), INK, 8) +
                line(P("M%s,%sL%s,%s", hx, hy + 6, hx - 2, top + 6), "#ffc83a", 3.5) +
                line(P("M%s,%sq7,0 8,-12M%s,%sq-7,0 -8,-12M%s,%sv-12", hx - 2, top + 6, hx - 2, top + 6, hx - 2,
                       top + 6), INK, 6.5) +
                line(P("M%s,%sq7,0 8,-12M%s,%sq-7,0 -8,-12M%s,%sv-12", hx - 2, top + 6, hx - 2, top + 6, hx - 2,
                       top + 6), "#ffc83a", 2.5))
    else:  # sword, greatsword
        big = w == "greatsword"
        ln = 34 if big else 26
        bw = 5.5 if big else 4.5
        blade = P("M%s,%sL%s,%sL%s,%sL%s,%sZ", hx - bw, hy - 4, hx - bw, hy - ln, hx, hy - ln - 7, hx + bw, hy - ln)
        blade = blade[:-1] + P("L%s,%sZ", hx + bw, hy - 4)
        body = (shape(blade, steel if not big else "#c9c2d8", 3.5) +
                line(P("M%s,%sV%s", hx, hy - 7, hy - ln + 1), WHITE, 2, opacity=".8") +
                line(P("M%s,%sh%s", hx - 10, hy - 3, 20), INK, 7) + line(P("M%s,%sh%s", hx - 10, hy - 3, 20),
                                                                        "#ffc83a", 3))
    hand = A.circle(hx, hy, 5.5, fill=kind.get("hand", A.dark(kind["c"], .12)), stroke=INK, stroke_width="3.5")
    return grp([body, hand], transform=rot(-pose.swing, hx, hy + 8))


def wing(x, y, size, c, side, flap):
    """A bat wing spreading from (x, y) to the side; flap lifts or lowers its tip."""
    lift = -flap * size * .35
    s = side
    d = P("M%s,%sQ%s,%s %s,%sq%s,%s %s,%sq%s,%s %s,%sq%s,%s %s,%sZ",
          x, y, x + s * size * .5, y - size * .9 + lift, x + s * size, y - size * .6 + lift,
          -s * size * .08, size * .38, -s * size * .3, size * .5,
          -s * size * .12, size * .2, -s * size * .33, size * .25,
          -s * size * .1, size * .1, -s * size * .37, size * .1)
    return shape(d, c, 4)


def tail(x, y, c):
    d = P("M%s,%sq%s,4 %s,-12", x, y, 14, 18)
    tip = P("M%s,%sl-2,-9 9,4z", x + 17, y - 10)
    return line(d, INK, 9) + line(d, c, 4) + shape(tip, c, 3)


def body_parts(kind, k, pose):
    """The creature in its pose, bottom centred on x 52: (back foot, items behind, body items, items in front,
    front foot); the feet stay planted while the rest rocks."""
    s = kind["shape"]
    c = kind["c"]
    w, h = kind["w"], kind["h"]
    rx, ry = w / 2.0, h / 2.0
    bx = 52
    back, mid, front, legs = [], [], [], ["", ""]
    base = G - (8 if s in ("blob", "block", "knight", "dragon", "shroom") else 0)
    if s in ("ghost", "bat"):
        base = G - 10
    by = base - ry + pose.bob
    top = by - ry
    # --- behind the body
    if kind.get("wings"):
        wy = by - ry * .25
        back.append(wing(bx + rx * .35, wy, 26 + k * .4, kind["wings"], 1, pose.flap))
    if kind.get("tail") and s != "ghost":
        back.append(tail(bx + rx * .8, by + ry * .55, A.dark(c, .1)))
    if s not in ("slime", "ghost", "bat"):
        legs = feet(bx, rx, pose, c)
    if kind.get("horns"):
        back.append(horns(bx - 3, top + 3, rx, kind["horns"]))
    if kind.get("spikes"):
        sp = ""
        for j in range(3):
            a = math.radians(-60 + j * 35)
            x, y = bx + rx * .95 * math.cos(a) + 2, by + ry * .95 * math.sin(a)
            sp += P("M%s,%sl%s,%s %s,%sz", x - 5, y - 2, 11, -4, -4, 10)
        back.append(shape(sp, kind["spikes"], 3.5))
    if kind.get("ears"):
        ec = A.dark(c, .08)
        back.append(shape(P("M%s,%sl-20,-12 4,18zM%s,%sl14,-14 2,18z", bx - rx * .72, by - ry * .25,
                            bx + rx * .7, by - ry * .4), ec, 4))
    # --- the body
    if s == "slime":
        g = G + pose.bob
        d = P("M%s,%sC%s,%s %s,%s %s,%sC%s,%s %s,%s %s,%sQ%s,%s %s,%sZ",
              bx - rx, g, bx - rx, g - h * .9, bx - rx * .4, g - h * 1.2, bx + rx * .1, g - h,
              bx + rx * .7, g - h * .85, bx + rx, g - h * .5, bx + rx, g, bx, g + 4, bx - rx, g)
        mid.append(shape(d, c))
        by = g - h * .45
        mid.append(A.ellipse(bx - rx * .05, by - h * .08, rx * .72, h * .32, fill=A.light(c, .2)))
        mid.append(line(P("M%s,%sQ%s,%s %s,%s", bx - rx * .7, g - h * .4, bx - rx * .62, g - h * .85, bx - rx * .1,
                          g - h * .98), WHITE, 4.5, opacity=".6"))
        if kind.get("leaf"):
            mid.insert(0, shape(P("M%s,%sq-4,-14 10,-18q2,12 -10,18z", bx + rx * .1, g - h + 1), kind["leaf"], 4))
        ry = h * .45
    elif s == "ghost":
        waves = ""
        steps = 4
        for j in range(steps):
            x0 = bx + rx - j * w / steps
            dip = 15 if (j + pose.wave) % 2 == 0 else 9
            waves += P("Q%s,%s %s,%s", x0 - w / steps / 2, by + ry + dip, x0 - w / steps, by + ry)
        d = P("M%s,%sC%s,%s %s,%s %s,%s", bx - rx, by + ry, bx - rx - 2, by - ry * 1.4, bx + rx + 2, by - ry * 1.4,
              bx + rx, by + ry) + waves + "Z"
        mid.append(shape(d, c))
        mid.append(A.ellipse(bx, by - ry * .3, rx * .72, ry * .55, fill=A.light(c, .35)))
        mid.append(highlight(bx, by, rx, ry))
        # Little arms reaching forward and down, swaying with the float.
        sway = pose.swing * .6
        front.append(A.ellipse(bx - rx - 1, by + ry * .4 + sway, 7.5, 6, fill=A.dark(c, .06), stroke=INK,
                               stroke_width="3.5"))
    elif s == "bat":
        back.append(wing(bx + rx * .5, by, 34, A.dark(c, .25), 1, pose.flap))
        ears = P("M%s,%sl-4,-18 14,10zM%s,%sl6,-18 6,20z", bx - rx * .6, by - ry * .5, bx + rx * .15, by - ry * .6)
        mid.append(shape(ears, c, 4))
        mid.append(A.ellipse(bx, by, rx, ry, fill=c, stroke=INK, stroke_width=n(LW)))
        mid.append(shade(bx, by, rx, ry, c))
        mid.append(highlight(bx, by, rx, ry))
        front.append(line(P("M%s,%sv6M%s,%sv6", bx - 8, by + ry, bx + 6, by + ry), INK, 4))
        front.append(wing(bx - rx * .5, by + 2, 30, A.dark(c, .15), -1, -pose.flap))
    elif s == "shroom":
        # A stout stem that carries the face, under a wide spotted cap.
        st = by - ry * .6  # the stem's top, hidden under the cap
        mid.append(A.rect(bx - rx * .7, st, rx * 1.4, base + 3 - st, 14, fill=c, stroke=INK, stroke_width=n(LW)))
        cap = kind["cap"]
        cw, ch = w * .8, h * .62
        cy = st + 4
        d = P("M%s,%sC%s,%s %s,%s %s,%sQ%s,%s %s,%sZ", bx - cw, cy, bx - cw, cy - ch * 1.3, bx + cw, cy - ch * 1.3,
              bx + cw, cy, bx, cy + 10, bx - cw, cy)
        mid.append(shape(d, cap))
        mid.append(line(P("M%s,%sQ%s,%s %s,%s", bx - cw * .75, cy - ch * .3, bx - cw * .6, cy - ch * .85, bx - cw * .1,
                          cy - ch * .95), WHITE, 4.5, opacity=".5"))
        spots = kind["spots"]
        mid.append(A.path(P("M%s,%sa6,6 0 1 0 .1,0zM%s,%sa5,5 0 1 0 .1,0zM%s,%sa4,4 0 1 0 .1,0z", bx - cw * .35,
                            cy - ch * .55 - 6, bx + cw * .25, cy - ch * .75 - 5, bx + cw * .62, cy - ch * .3 - 4),
                          fill=spots))
        by = (cy + 8 + base) / 2.0 - 1
        rx, ry = rx * .9, (base - cy - 8) / 2.0
    elif s == "block":
        mid.append(A.rect(bx - rx, by - ry, w, h, 16, fill=c, stroke=INK, stroke_width=n(LW + 1)))
        mid.append(A.rect(bx - rx + 6, by - ry + 5, w - 14, h * .45, 12, fill=A.light(c, .15)))
        st = kind["stones"]
        mid.append(A.path(P("M%s,%sl8,-3 4,7 -9,3zM%s,%sl10,1 -1,8 -10,-2z", bx + rx * .35, by + ry * .45, bx - rx * .3,
                            by + ry * .55), fill=st))
        mid.append(highlight(bx, by, rx, ry))
        if kind.get("cracks"):
            mid.append(line(P("M%s,%sl6,8 -4,7 7,9M%s,%sl-5,9 6,6", bx + rx * .3, by - ry * .9, bx - rx * .55,
                              by + ry * .2), kind["cracks"], 3.5))
        if kind.get("crystals"):
            mid.append(shape(P("M%s,%sl5,-14 6,14zM%s,%sl3,-10 6,9z", bx - 4, top + 3, bx + 10, top + 4),
                             kind["crystals"], 3))
        # Heavy fists at its sides.
        front.append(A.rect(bx - rx - 8, by + ry * .05, 18, 18, 6, fill=A.dark(c, .12), stroke=INK,
                            stroke_width="4"))
    elif s == "knight":
        mid.append(A.ellipse(bx, by, rx, ry, fill=c, stroke=INK, stroke_width=n(LW + 1)))
        mid.append(shade(bx, by, rx, ry, c))
        # Helmet rim and a dark visor band where the eyes glow.
        mid.append(line(P("M%s,%sQ%s,%s %s,%s", bx - rx * .95, by + ry * .12, bx, by + ry * .3, bx + rx * .95,
                          by + ry * .12), INK, 4))
        mid.append(A.rect(bx - rx * .8, by - ry * .3, rx * 1.3, ry * .38, 7, fill="#1c1420", stroke=INK,
                          stroke_width="3"))
        mid.append(line(P("M%s,%sV%s", bx + rx * .15, by - ry * .88, by - ry * .35), A.light(c, .4), 4))
        mid.append(highlight(bx, by, rx, ry))
        plume = kind["plume"]
        back.append(shape(P("M%s,%sq6,-20 24,-18q-6,6 -4,16z", bx, top + 4), plume, 4))
    else:  # blob, dragon
        mid.append(A.ellipse(bx, by, rx, ry, fill=c, stroke=INK, stroke_width=n(LW)))
        mid.append(shade(bx, by, rx, ry, c))
        if kind.get("belly"):
            mid.append(A.ellipse(bx + rx * .08, by + ry * .45, rx * .48, ry * .4, fill=kind["belly"], stroke=INK,
                                 stroke_width="3"))
            mid.append(line(P("M%s,%sq%s,3 %s,0M%s,%sq%s,3 %s,0", bx - rx * .22, by + ry * .42, rx * .3, rx * .6,
                              bx - rx * .15, by + ry * .62, rx * .23, rx * .46), A.dark(kind["belly"], .25), 2.5))
        if kind.get("helm"):
            hm = kind["helm"]
            mid.append(shape(P("M%s,%sC%s,%s %s,%s %s,%sZ", bx - rx * .92, by - ry * .38, bx - rx * .7, by - ry * 1.25,
                               bx + rx * .7, by - ry * 1.25, bx + rx * .92, by - ry * .38), hm, 4))
            mid.append(A.circle(bx, by - ry * .78, 3.5, fill=A.light(hm, .3), stroke=INK, stroke_width="2.5"))
        mid.append(highlight(bx, by, rx, ry))
    # --- the face
    face_y = by
    glow = kind.get("eye")  # glowing slits instead of round eyes
    if s == "knight":
        glow = glow or "#8fe8ff"
        face_y = by - ry * .02
    if s == "dragon":  # a round snout that carries the mouth and the nostrils
        sx0, sy0 = bx - rx * .62, by + ry * .2
        mid.append(A.ellipse(sx0, sy0, rx * .42, ry * .3, fill=A.light(c, .12), stroke=INK, stroke_width="4"))
        mid.append(A.path(P("M%s,%sh.1M%s,%sh.1", sx0 - rx * .28, sy0 - ry * .1, sx0 - rx * .1, sy0 - ry * .14),
                          stroke=INK, stroke_width="4.5"))
        face_y = by - ry * .12
    mid.extend(eyes(bx - 2 + (rx * .12 if s == "dragon" else 0), face_y, rx, ry, k, pose.dead, glow,
                    "#e8e8f0" if s == "knight" else INK))
    if s == "dragon":
        mid.extend(mouth(bx - rx * .66, by + ry * .34, rx * .42, kind, pose.dead))
    elif s not in ("knight", "block"):
        mid.extend(mouth(bx - rx * .28, face_y + ry * .32, max(10.0, rx * .38), kind, pose.dead))
    elif s == "block" and not pose.dead:
        mid.append(line(P("M%s,%sh%s", bx - rx * .45, face_y + ry * .35, rx * .5), INK, 4))
    if kind.get("crown"):
        mid.append(shape(P("M%s,%sl-2,-14 7,7 7,-11 7,11 7,-7 -2,14z", bx - 12, top + 4), kind["crown"], 3.5))
    if kind.get("wisps"):  # cold twinkles circling the wraith, bobbing against it
        front.append(A.sparkles([(bx - rx - 8, by - ry * .3 - pose.bob * .8, 8),
                                 (bx + rx + 5, by - ry * .7 + pose.bob * .5, 6.5)], kind["wisps"]))
    if kind.get("weapon") and not pose.dead:
        front.append(weapon(kind, bx - rx * .95, by + ry * .2, pose))
    return legs[0], back, mid, front, legs[1]


def grown(k):
    """How big kind k stands in its box: the first kinds are small, the last fill it."""
    return .8 + .2 * k / (len(KINDS) - 1.0)


def enemy_walk(kind, k, i):
    pose = walk_pose(kind, i)
    under, back, mid, front, over = body_parts(kind, k, pose)
    sc = grown(k)
    body = grp(back + [grp(mid, transform=squash(52, G, pose.sx, pose.sy))] + front,
               transform=rot(pose.tilt, 52, G - 8))
    shadow = A.ellipse(52, G - .5, 30 * sc + 4, 3.5, fill=INK, opacity=".18")
    return A.svg(100, 100, [shadow, grp([under, body, over], transform=squash(50, G, sc, sc))])


def enemy_die(kind, k, i):
    sc = grown(k)
    if i < 2:
        sx, sy = [(1.15, .78), (1.3, .42)][i]
        under, back, mid, front, over = body_parts(kind, k, Pose(dead=True))
        whole = grp([under] + back + mid + front + [over], transform=squash(50, G, sc * sx, sc * sy),
                    opacity=".85" if i == 1 else None)
        stars = A.sparkles([(24, G - 40 * sy, 5), (78, G - 46 * sy, 6)]) if i == 0 else ""
        return A.svg(100, 100, [A.ellipse(52, G - .5, 36 * sx * sc, 3.5, fill=INK, opacity=".18"), whole, stars])
    return A.svg(100, 100, puff(50, 62, 30, A.light(kind["c"], .55)) + [
        A.sparkles([(18, 30, 6), (84, 36, 7), (70, 14, 4)])])


def puff(cx, cy, r, fill):
    """A round cloud of overlapping balls with one outline around all of them."""
    balls = [(0, 0, r * .6), (-r * .55, r * .15, r * .42), (r * .55, r * .12, r * .45), (-r * .25, -r * .45, r * .4),
             (r * .3, -r * .42, r * .42), (0, r * .42, r * .38)]
    outline = "".join(A.circle(cx + x, cy + y, q, fill=INK, stroke=INK, stroke_width="10") for x, y, q in balls)
    fills = "".join(A.circle(cx + x, cy + y, q, fill=fill) for x, y, q in balls)
    shine = A.circle(cx - r * .35, cy - r * .5, r * .16, fill=WHITE, opacity=".8")
    return [outline, fills, shine]


def hp_bar(fill, inner):
    w, h = 100, 16
    body = [A.rect(2, 2, w - 4, h - 4, (h - 4) / 2, fill=fill, stroke=INK, stroke_width="3")]
    if inner:
        body.append(A.rect(8, 4.5, w - 16, 3, 1.5, fill=WHITE, opacity=".45"))
    return A.svg(w, h, body)


# ----------------------------------------------------------------------------------------------
# Effects: single sprites that the field scales up and fades.


def star_burst(size, points, core, rim, outline=True, twinkles=()):
    c = size / 2.0
    defs = [A.rad_grad("g", [(0, WHITE, 1), (.4, core, .8), (1, core, 0)])]
    body = [A.circle(c, c, c, fill="url(#g)"),
            A.poly(A.star_path(c, c, c * .86, c * .4, points), fill=rim, stroke=INK if outline else None,
                   stroke_width="4" if outline else None),
            A.poly(A.star_path(c, c, c * .55, c * .26, points), fill=A.light(rim, .55)),
            A.circle(c, c, c * .16, fill=WHITE)]
    if twinkles:
        body.append(A.sparkles(twinkles))
    return A.svg(size, size, body, defs)


def blast(size):
    """The area shell's explosion: a jagged fire burst with a hot core, inside a shock ring."""
    c = size / 2.0
    defs = [A.rad_grad("g", [(0, "#fff3a0", .9), (.55, "#ff9a3c", .55), (.8, "#ff6a2a", .25), (1, "#ff5a1a", 0)])]
    reach = (.78, .6, .7, .84, .62, .74, .66, .82, .58, .76, .68, .8)  # uneven tips read as a blast, not a star

    def jag(scale):
        p = []
        for j, r in enumerate(reach):
            a = 2 * math.pi * j / len(reach)
            b = a + math.pi / len(reach)
            p.append((c + r * scale * c * math.cos(a), c + r * scale * c * math.sin(a)))
            p.append((c + .5 * scale * c * math.cos(b), c + .5 * scale * c * math.sin(b)))
        return p

    body = [A.circle(c, c, c, fill="url(#g)"),
            A.circle(c, c, c * .9, fill="none", stroke="#fff3a0", stroke_width="5", opacity=".8"),
            A.poly(jag(1.0), fill="#ff7a2a", stroke=INK, stroke_width="6"),
            A.poly(jag(.66), fill="#ffd23a"),
            A.circle(c, c, c * .16, fill=WHITE),
            A.sparkles([(c * .3, c * .3, 7), (c * 1.7, c * .45, 6), (c * 1.6, c * 1.7, 7)])]
    return A.svg(size, size, body, defs)


def guardian_leave():
    size = 120
    c = size / 2.0
    defs = [A.rad_grad("g", [(0, WHITE, .9), (.5, "#bfe8ff", .5), (1, "#8fd0ff", 0)])]
    tw = [(c + 40 * math.cos(a), c + 40 * math.sin(a), 6 + 3 * (j % 2))
          for j, a in enumerate(2 * math.pi * (j + .25) / 7 for j in range(7))]
    body = [A.circle(c, c, c, fill="url(#g)"),
            A.circle(c, c, 30, fill="none", stroke=WHITE, stroke_width="5", opacity=".9"),
            A.sparkles(tw, "#fff6c0"), A.sparkle(c, c, 14)]
    return A.svg(size, size, body, defs)


# ----------------------------------------------------------------------------------------------
# Guardians: friendly chibi helpers, big head, round eyes and a smile.

GG = 116  # the guardians' ground line
SKIN = "#ffe0c2"
# Each guardian: its coat and trim, its headgear, and its held item's turn (degrees, clockwise) in
# idle_1 and the three attack frames (raise, shoot, recover).
GUARDS = [
    dict(name="archer", coat="#4f9a3c", trim="#a86a34", hat="hood", turn=(2, -10, -16, -4)),
    dict(name="mage", coat="#6a4fc8", trim="#ffc83a", hat="wizard", turn=(3, 8, 20, 5)),
    dict(name="cannoneer", coat="#e07a3a", trim="#6a4a2a", hat="cap", turn=(0, -14, -22, -6)),
    dict(name="lightning spirit", coat="#ffd23a", trim="#fff6b0", hat="spirit", turn=(0, 0, 0, 0)),
    dict(name="golden knight", coat="#ffc83a", trim="#e03a3a", hat="helm", turn=(2, -10, 36, 12)),
]
GUARD_POSES = ("idle_0", "idle_1", "attack_0", "attack_1", "attack_2")


def face(cx, cy, happy=1.0):
    """Round eyes with a glint, rosy cheeks and a smile: the friendly side of the field."""
    return [A.ellipse(cx - 8, cy, 4, 5.5, fill=INK), A.ellipse(cx + 10, cy, 4, 5.5, fill=INK),
            A.circle(cx - 9, cy - 2, 1.6, fill=WHITE), A.circle(cx + 9, cy - 2, 1.6, fill=WHITE),
            A.ellipse(cx - 15, cy + 8, 4.5, 2.8, fill="#ff8a8a", opacity=".6"),
            A.ellipse(cx + 17, cy + 8, 4.5, 2.8, fill="#ff8a8a", opacity=".6"),
            line(P("M%s,%sQ%s,%s %s,%s", cx - 3, cy + 8, cx + 1, cy + 8 + 4 * happy, cx + 5, cy + 8), INK, 3)]


def spirit(t, bob, flash, stage):
    """The lightning spirit: a floating spark with a flame body and a zigzag crest; no feet."""
    g = GUARDS[t]
    coat, trim = g["coat"], g["trim"]
    cy = 70 + bob
    flame = P("M%s,%sC%s,%s %s,%s %s,%sL%s,%s %s,%s %s,%s %s,%s %s,%s %s,%sC%s,%s %s,%s %s,%sZ", 50, cy + 38, 20,
              cy + 34,
              16, cy - 2, 30, cy - 22, 38, cy - 12, 42, cy - 34, 52, cy - 20, 60, cy - 44, 64, cy - 20, 74, cy - 30,
              86, cy - 10, 82, cy + 30, 50, cy + 38)
    out = [A.ellipse(50, GG - 2, 20 - bob, 3.5, fill=INK, opacity=".18"),
           shape(flame, coat), A.ellipse(50, cy + 8, 22, 22, fill=trim),
           line(P("M%s,%sQ%s,%s %s,%s", 26, cy + 4, 26, cy - 12, 34, cy - 18), WHITE, 4, opacity=".7")]
    out += face(50, cy + 4)
    lift = 8 if stage in (1, 2) else 0
    arms = P("M%s,%sq-10,%s -14,%sM%s,%sq10,%s 14,%s", 30, cy + 16, 4 - lift, -6 - lift, 70, cy + 16, 4 - lift,
             -6 - lift)
    out += [line(arms, INK, 8), line(arms, coat, 4)]
    if stage:
        s = [0, .75, 1.0, .65][stage]
        out.append(bolt(87, cy - 38, s))
    if flash:
        out.append(A.sparkles([(76, cy - 52, 8), (14, cy - 26, 6), (92, cy - 6, 6)]))
    return out


def headgear(g, hx, hy):
    """The head with its hat, hood or helmet, and the face; the part the portrait shows."""
    coat, trim, hat = g["coat"], g["trim"], g["hat"]
    out = []
    if hat == "hood":  # a pointed green hood with its tip flowing back
        out.append(shape(P("M%s,%sC%s,%s %s,%s %s,%sQ%s,%s %s,%sQ%s,%s %s,%sZ", hx - 28, hy + 14, hx - 32, hy - 30,
                           hx + 20, hy - 42, hx + 30, hy - 4, hx + 40, hy - 16, hx + 46, hy - 10, hx + 36, hy + 6,
                           hx + 28, hy + 14), coat))
        out.append(A.ellipse(hx + 2, hy + 4, 19, 18, fill=SKIN, stroke=INK, stroke_width="4"))
        out.append(line(P("M%s,%sQ%s,%s %s,%s", hx - 22, hy - 2, hx - 20, hy - 20, hx - 6, hy - 26), WHITE, 4,
                        opacity=".45"))
    elif hat == "helm":  # a golden helmet with a red crest and an open face
        out.append(shape(P("M%s,%sq10,-24 30,-20q-10,8 -8,20z", hx, hy - 22), trim, 4))
        out.append(A.circle(hx, hy, 25, fill=coat, stroke=INK, stroke_width=n(LW)))
        out.append(A.rect(hx - 18, hy - 8, 36, 26, 12, fill=SKIN, stroke=INK, stroke_width="3.5"))
        out.append(line(P("M%s,%sQ%s,%s %s,%s", hx - 18, hy - 14, hx - 10, hy - 24, hx + 4, hy - 25), WHITE, 4,
                        opacity=".6"))
    else:
        out.append(A.circle(hx, hy, 24, fill=SKIN, stroke=INK, stroke_width=n(LW)))
        if hat == "wizard":  # a tall pointed hat with a gold band and star
            out.append(shape(P("M%s,%sQ%s,%s %s,%sQ%s,%s %s,%sZ", hx - 30, hy - 8, hx - 6, hy - 44, hx + 14, hy - 60,
                               hx + 8, hy - 30, hx + 32, hy - 8), coat))
            out.append(line(P("M%s,%sq32,-8 64,0", hx - 32, hy - 8), INK, 8))
            out.append(line(P("M%s,%sq32,-8 64,0", hx - 32, hy - 8), trim, 4))
            out.append(A.poly(A.star_path(hx, hy - 24, 7, 3), fill=trim, stroke=INK, stroke_width="2"))
        else:  # a cap with a brim and goggles
            out.append(shape(P("M%s,%sC%s,%s %s,%s %s,%sZ", hx - 24, hy - 6, hx - 24, hy - 34, hx + 24, hy - 34,
                               hx + 24, hy - 6), trim))
            out.append(line(P("M%s,%sh%s", hx + 6, hy - 6, 26), INK, 7))
            out.append(line(P("M%s,%sh%s", hx + 6, hy - 6, 26), A.light(trim, .25), 3))
            out.append(line(P("M%s,%sh%s", hx - 23, hy - 11, 46), INK, 4))
            out.append(A.circle(hx - 10, hy - 11, 6.5, fill="#bfe8ff", stroke=INK, stroke_width="3"))
            out.append(A.circle(hx + 8, hy - 11, 6.5, fill="#bfe8ff", stroke=INK, stroke_width="3"))
            out.append(A.circle(hx - 12, hy - 13, 2, fill=WHITE))
        out.append(line(P("M%s,%sQ%s,%s %s,%s", hx - 20, hy + 4, hx - 20, hy - 6, hx - 14, hy - 12), WHITE, 4,
                        opacity=".5") if hat == "wizard" else "")
    out.extend(face(hx + 1, hy + (6 if hat in ("hood", "helm") else 3)))
    return out


def guardian_body(t, bob, turn, flash, stage):
    """One guardian: bob lifts the body (breathing), turn swings the held item, flash lights its tip."""
    g = GUARDS[t]
    if g["hat"] == "spirit":
        return spirit(t, bob, flash, stage)
    coat, trim = g["coat"], g["trim"]
    robe = g["hat"] == "wizard"
    by = 96 + bob * .5
    out = [A.ellipse(50, GG - 1, 26, 4.5, fill=INK, opacity=".18"),
           A.ellipse(40, GG - 5, 9, 6, fill=A.dark(trim, .2), stroke=INK, stroke_width="4"),
           A.ellipse(60, GG - 5, 9, 6, fill=A.dark(trim, .2), stroke=INK, stroke_width="4")]
    if g["hat"] == "hood":  # the quiver on the back
        out.append(A.rect(62, by - 26, 10, 24, 4, fill=trim, stroke=INK, stroke_width="3.5",
                          transform="rotate(20 67 %s)" % n(by - 14)))
        out.append(line(P("M%s,%sl4,-7M%s,%sl6,-5", 66, by - 28, 70, by - 25), "#f3e2c0", 3))
    d = P("M%s,%sQ%s,%s %s,%sH%sQ%s,%s %s,%sZ", 34, by - 14, 28, by + 10 + robe * 4, 30, by + 16 + robe * 4,
          70, 72, by + 10 + robe * 4, 66, by - 14)
    out.append(shape(d, coat))
    out.append(A.rect(36, by + 2, 28, 5, 2.5, fill=trim, stroke=INK, stroke_width="2.5"))
    out += headgear(g, 50, 62 + bob)
    hand = (72, by + 2)
    out.append(grp(held(t, hand, flash, stage), transform=rot(turn, hand[0], hand[1])))
    out.append(A.circle(hand[0], hand[1], 6, fill=SKIN, stroke=INK, stroke_width="3.5"))
    if g["hat"] == "helm":  # the shield on the other arm
        out.append(shape(P("M%s,%sh22v10c0,11 -11,15 -11,15c0,0 -11,-4 -11,-15z", 16, by - 10), "#3f7fd8", 4))
        out.append(A.poly(A.star_path(27, by + 2, 6.5, 2.8), fill="#ffc83a", stroke=INK, stroke_width="1.8"))
    return out


def bolt(cx, cy, s):
    p = [(cx + 4 * s, cy - 16 * s), (cx - 8 * s, cy + 2 * s), (cx - 1 * s, cy + 2 * s), (cx - 4 * s, cy + 16 * s),
         (cx + 9 * s, cy - 3 * s), (cx + 2 * s, cy - 3 * s)]
    return A.poly(p, fill="#fff6b0", stroke=INK, stroke_width="3.5")


def held(t, hand, flash, stage):
    """The guardian's weapon in its right hand, drawn upright; stage 1 is the shot."""
    x, y = hand
    out = []
    tip = (x, y)
    if t == 0:  # a bow, its string drawn back while aiming
        pull = [0, 9, 0, 3][stage]
        bow = P("M%s,%sQ%s,%s %s,%s", x + 6, y - 28, x + 20, y - 4, x + 6, y + 20)
        out += [line(bow, INK, 8), line(bow, "#a86a34", 4),
                line(P("M%s,%sL%s,%sL%s,%s", x + 6, y - 28, x + 4 - pull, y - 4, x + 6, y + 20), INK, 1.8)]
        if stage == 1:
            out.append(line(P("M%s,%sH%s", x + 4 - pull, y - 4, x + 22), INK, 3))
            out.append(A.path(P("M%s,%sl-7,-4v8z", x + 26, y - 4), fill="#d8e0e8", stroke=INK, stroke_width="2.5"))
        tip = (x + 22, y - 4)
    elif t == 1:  # a staff with a glowing orb
        out += [line(P("M%s,%sV%s", x + 2, y + 18, y - 34), INK, 8), line(P("M%s,%sV%s", x + 2, y + 18, y - 34),
                                                                           "#a86a34", 4),
                A.circle(x + 2, y - 40, 8, fill="#8fe8ff", stroke=INK, stroke_width="4"),
                A.circle(x, y - 42, 2.5, fill=WHITE)]
        if stage in (1, 2):  # the orb gathers its charge
            out.append(A.circle(x + 2, y - 40, 13, fill="none", stroke="#bff4ff", stroke_width="3", opacity=".9"))
        tip = (x + 2, y - 40)
    elif t == 2:  # a little cannon on the shoulder
        out += [A.rect(x - 12, y - 22, 30, 16, 7, fill="#4a4a5a", stroke=INK, stroke_width="4"),
                A.rect(x + 14, y - 25, 8, 22, 3, fill="#5a5a6e", stroke=INK, stroke_width="3.5"),
                line(P("M%s,%sh%s", x - 8, y - 18, 18), WHITE, 2.5, opacity=".5")]
        tip = (x + 24, y - 14)
    elif t == 4:  # a sword
        out += [shape(P("M%s,%sV%sL%s,%sL%s,%sV%sZ", x - 4, y - 4, y - 36, x, y - 44, x + 4, y - 36, y - 4),
                      "#eef2f6", 3.5),
                line(P("M%s,%sV%s", x, y - 8, y - 36), "#b8c8d8", 2),
                line(P("M%s,%sh%s", x - 10, y - 4, 20), INK, 7), line(P("M%s,%sh%s", x - 10, y - 4, 20), "#ffc83a", 3)]
        tip = (x, y - 44)
    if flash:
        r = 8 if t == 0 else 12
        out.append(A.poly(A.star_path(tip[0], tip[1], r, r * .5, 8), fill="#ffe27a", stroke=INK, stroke_width="2.5"))
        out.append(A.circle(tip[0], tip[1], r * .32, fill=WHITE))
    return out


def guardian(t, pose):
    i = GUARD_POSES.index(pose)
    bob = [0, -2, -1, -3, 0][i]
    turn = ([0] + list(GUARDS[t]["turn"]))[i]
    stage = [0, 0, 1, 2, 3][i]  # 1 raises (pulls, charges), 2 shoots with a flash, 3 recovers
    return A.svg(100, 120, guardian_body(t, bob, turn, stage == 2, stage))


def guardian_icon(t):
    """The portrait: the head and shoulders on a tile of the guardian's colour."""
    g = GUARDS[t]
    coat = g["coat"]
    plate = [A.rect(4, 6, 92, 90, 20, fill=A.dark(coat, .4), stroke=INK, stroke_width="6"),
             A.rect(9, 9, 82, 78, 16, fill=A.light(coat, .45)),
             A.path("M16,22Q30,13 50,13", stroke=WHITE, stroke_width="5", opacity=".5")]
    if g["hat"] == "spirit":
        who = grp(spirit(t, 0, False, 0)[1:], transform="translate(-4,-16) scale(1.08)")
        return A.svg(100, 100, plate + [who])
    shoulders = shape("M18,92Q20,70 50,68Q80,70 82,92Z", coat)
    who = grp(headgear(g, 48, 62), transform="translate(-5,-10) scale(1.1)")
    return A.svg(100, 100, plate + [shoulders, who])


def bullet_bolt():
    """A glowing drop of light flying right: round head, tapered tail."""
    defs = [A.rad_grad("g", [(0, WHITE, 1), (.5, "#ffe27a", .7), (1, "#ffb03a", 0)])]
    body = [A.circle(20, 20, 20, fill="url(#g)"),
            A.path("M35,20C35,27 26,28 19,25L5,20 19,15C26,12 35,13 35,20Z", fill="#ffe27a", stroke=INK,
                   stroke_width="3"),
            A.ellipse(26, 18.5, 5.5, 3, fill=WHITE)]
    return A.svg(40, 40, body, defs)


def bullet_shell():
    defs = [A.rad_grad("g", [(0, "#ffe27a", .9), (.6, "#ff7a2a", .5), (1, "#ff5a1a", 0)])]
    body = [A.circle(25, 25, 25, fill="url(#g)"),
            A.circle(25, 27, 14, fill="#4a4a5a", stroke=INK, stroke_width="4"),
            A.rect(20, 9, 10, 6, 2, fill="#8a8a9a", stroke=INK, stroke_width="3"),
            A.path("M18,21Q21,17 26,17", stroke=WHITE, stroke_width="3", opacity=".6"),
            A.sparkle(32, 7, 6)]
    return A.svg(50, 50, body, defs)


def bullet_tail():
    defs = [A.rad_grad("g", [(0, WHITE, 1), (.4, "#fff3a0", .8), (1, "#ffd23a", 0)])]
    return A.svg(24, 24, [A.circle(12, 12, 12, fill="url(#g)")], defs)


def entry_back():
    """One guardian's row in its window, in the same paper and frame as the panel box."""
    w, h = 600, 150
    body = [
        A.rect(6, 10, w - 12, h - 14, 24, fill="#b08a5a", stroke="#5a3a1e", stroke_width="8"),
        A.rect(6, 6, w - 12, h - 16, 24, fill="#fff3d6", stroke="#5a3a1e", stroke_width="8"),
        A.rect(22, 18, w - 44, 13, 6.5, fill=WHITE, opacity=".55"),
        A.rect(22, 22, 106, 106, 18, fill="#f0dcb4", stroke="#c9a572", stroke_width="4"),
    ]
    return A.svg(w, h, body)


def icon_video():
    """A little screen with a play mark: watch a video for a reward."""
    body = [
        A.rect(6, 14, 68, 54, 14, fill=A.dark("#8e66d6", .35), stroke=INK, stroke_width="6"),
        A.rect(6, 10, 68, 54, 14, fill="#8e66d6", stroke=INK, stroke_width="6"),
        A.rect(15, 18, 50, 38, 8, fill="#e8f6ff", stroke=INK, stroke_width="3.5"),
        A.poly([(33, 26), (50, 37), (33, 48)], fill="#ff9a4a", stroke=INK, stroke_width="4"),
        A.path("M20,24Q26,21 34,21", stroke=WHITE, stroke_width="3.5", opacity=".9"),
        A.sparkle(70, 10, 7),
    ]
    return A.svg(80, 80, body)


def pictures():
    out = {}
    for k, kind in enumerate(KINDS):
        for i in range(4):
            out["enemy/npc_%02d_walk_%d.svg" % (k, i)] = (lambda kind=kind, k=k, i=i: enemy_walk(kind, k, i))
        for i in range(3):
            out["enemy/npc_%02d_die_%d.svg" % (k, i)] = (lambda kind=kind, k=k, i=i: enemy_die(kind, k, i))
    out["enemy/hp_back.svg"] = hp_bar("#3a2a22", False)
    out["enemy/hp_fill.svg"] = hp_bar("#ff4a3d", True)
    out["effect/hit_tap.svg"] = star_burst(100, 8, "#ffe27a", "#fff3a0", True, [(14, 16, 6), (86, 80, 5)])
    out["effect/hit_bullet.svg"] = star_burst(80, 6, "#ffb03a", "#ffc83a", True)
    out["effect/npc_die.svg"] = A.svg(100, 100, puff(50, 52, 40, "#f3eee6") + [A.sparkles([(14, 18, 6), (88, 22, 7)])])
    out["effect/guardian_die.svg"] = guardian_leave()
    out["effect/bullet_blast.svg"] = blast(150)
    for t in range(len(GUARDS)):
        for pose in GUARD_POSES:
            out["guardian/guardian_%d_%s.svg" % (t, pose)] = (lambda t=t, pose=pose: guardian(t, pose))
        out["guardian/icon_%d.svg" % t] = (lambda t=t: guardian_icon(t))
    out["guardian/bullet_01.svg"] = bullet_bolt()
    out["guardian/bullet_02.svg"] = bullet_shell()
    out["guardian/bullet_tail.svg"] = bullet_tail()
    out["guardian/entry_back.svg"] = entry_back()
    out["ui/icon_video.svg"] = icon_video()
    return out


if __name__ == "__main__":
    sys.exit(A.run("make_field_art", pictures(), ART, sys.argv))
