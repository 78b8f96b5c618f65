#!/usr/bin/env python3
"""Writes the field's visitors and the pictures around them: the gem bird and the gold bird (four
flap frames and three fall frames each), the magic taco (idle, burst and its spark), the
tutorial's arrow, hint bubble and guide, the bird reward window and the magic-key gift.

It draws with the helpers and the palette of make_art.py and the creature parts of
make_field_art.py (one outline colour, thick soft lines, flat fills with a light highlight). Both
birds come from one description in BIRDS and fly left in a 100 x 80 box; the frames only move the
wings, the body and the tumble. The taco stands on y 86 of a 100 x 90 box.

Usage:
  tools/make_visitor_art.py           write every picture
  tools/make_visitor_art.py --check   verify every picture exists and is a well-formed, small SVG
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as A  # noqa: E402
import make_field_art as F  # noqa: E402  (the creatures' lines, face, puff and transforms)

INK = A.INK
ART = A.ART
n = A.n
P, line, shape, grp, squash, rot = F.P, F.line, F.shape, F.grp, F.squash, F.rot
WHITE = "#ffffff"
BEAK = "#ffa43a"
PAPER, FRAME, PAPER_SHADE = "#fff3d6", "#5a3a1e", "#b08a5a"  # the panels' paper, as ui/panel_box

# ----------------------------------------------------------------------------------------------
# Birds: a round body that is also the head, a beak to the left, a fanned tail to the right and
# two wings rooted on the back. The far wing is darker and lags the near one.

BIRDS = {
    "gem": dict(c="#3f86ea", belly="#dcf5ff", wing="#2a62c4", crest="#7fe0ff", tail="#2f6fd6", by=46),
    "gold": dict(c="#ffc93a", belly="#fff2b8", wing="#eb9a1e", crest="#ff8a3a", tail="#e8a020", by=40),
}
# One flap loop: wings up, sweeping down, down, rising again (folded a little on the way up).
FLAP = [dict(a=-6, fold=.92, bob=2), dict(a=52, fold=1, bob=0), dict(a=118, fold=.9, bob=-3),
        dict(a=48, fold=.8, bob=-1)]
WING = ("M0,0C-1,-14 6,-30 18,-40C21,-35 20,-31 18,-28C22,-26 22,-21 18,-19C21,-16 20,-11 15,-9"
        "C17,-5 14,-2 9,-1C9,2 5,4 0,4Z")
WING_LINES = "M4,-5C8,-11 11,-17 15,-26M3,-1C7,-4 10,-7 13,-10"


def wing(x, y, angle, fold, fill, edge):
    tr = "translate(%s,%s) rotate(%s) scale(.78,%s)" % (n(x), n(y), n(angle), "%.3g" % (.78 * fold))
    return A.group([A.path(WING, fill=fill, stroke=INK, stroke_width="5.5"),
                    A.path(WING_LINES, stroke=edge, stroke_width="2.6")], transform=tr)


def wings(kind, bx, by, far_angle, near_angle, fold):
    """The far wing (darker, behind the body) and the near wing (over it) at their angles."""
    c = BIRDS[kind]["wing"]
    return (wing(bx + 10, by - 12, far_angle, fold * .85, A.dark(c, .25), A.dark(c, .45)),
            wing(bx + 4, by - 6, near_angle, fold, c, A.light(c, .35)))


def stars(items, sw=2.0):
    """Little yellow five-point stars (x, y, r): dizziness and magic."""
    return "".join(A.poly(A.star_path(x, y, r, r * .45), fill="#ffe45a", stroke=INK, stroke_width=n(sw))
                   for x, y, r in items)


def spiral(cx, cy, r):
    pts = []
    for j in range(15):
        t = j / 14.0 * 2.6 * math.pi
        q = r * (.15 + .85 * j / 14.0)
        pts.append((cx + q * math.cos(t), cy + q * math.sin(t)))
    return "M" + " ".join("%s,%s" % (n(x), n(y)) for x, y in pts)


def bird_body(kind, bx, by, dazed):
    """The body with its belly, crest, tail, eye and beak; dazed swirls the eye and opens the beak."""
    b = BIRDS[kind]
    c = b["c"]
    out = [
        shape(P("M%s,%sq12,-10 26,-8q-4,5 -12,8q12,-2 20,4q-8,5 -20,3q8,5 10,12q-10,1 -20,-8z", bx + 16, by - 2),
              b["tail"], 4.5),
        shape(P("M%s,%sq-2,-12 8,-14q-3,6 0,9q3,-8 12,-6q-6,5 -6,11z", bx - 12, by - 18), b["crest"], 4),
        A.ellipse(bx, by, 25, 21, fill=c, stroke=INK, stroke_width="5.5"),
        A.ellipse(bx + 1, by - 5, 20, 13, fill=A.light(c, .22)),
        A.ellipse(bx - 6, by + 8, 15, 10, fill=b["belly"]),
        line(P("M%s,%sQ%s,%s %s,%s", bx - 18, by - 4, bx - 16, by - 15, bx - 6, by - 18), WHITE, 4.5, opacity=".6"),
    ]
    ex, ey = bx - 10, by - 5
    if dazed:
        out.append(A.circle(ex, ey, 7.5, fill=WHITE, stroke=INK, stroke_width="3"))
        out.append(line(spiral(ex, ey, 5), INK, 2.2))
        out.append(shape(P("M%s,%sl-13,-2 12,-4zM%s,%sl-11,6 10,0z", bx - 22, by - 1, bx - 22, by + 1), BEAK, 3.5))
    else:
        out.append(A.circle(ex, ey, 7.5, fill=WHITE, stroke=INK, stroke_width="3"))
        out.append(A.circle(ex - 2.5, ey + .5, 4.3, fill=INK))
        out.append(A.circle(ex - 4, ey - 1.8, 1.6, fill=WHITE))
        out.append(shape(P("M%s,%sl-14,3 13,5z", bx - 22, by - 3), BEAK, 3.5))
    out.append(A.ellipse(bx - 13, by + 5, 4.5, 2.8, fill="#ff8a8a", opacity=".6"))
    return out


def carried(kind, bx, by, sway=0.0):
    """What the bird brings: a gem on its chest, or a coin pouch hanging from its beak."""
    if kind == "gem":
        return [A.gem(bx - 5, by + 9, 9.5, "#4fc3f7", 3)]
    hx, hy = bx - 30, by  # where the beak holds the string
    px, py = hx, hy + 17
    pouch = P("M%s,%sc-8,2 -12,7 -12,13c0,7 6,10 12,10s12,-3 12,-10c0,-6 -4,-11 -12,-13z", px, py - 7)
    body = [line(P("M%s,%sV%s", hx, hy, py - 9), INK, 2.5),
            shape(pouch, "#c9823f", 4),
            shape(P("M%s,%sl-5,-5h10z", px, py - 6), "#c9823f", 3.5),
            line(P("M%s,%sh9", px - 4.5, py - 6), "#8a5226", 3),
            A.circle(px, py + 5, 5.5, fill="#ffcc33", stroke=INK, stroke_width="2.5"),
            A.rect(px - 1.1, py + 1.8, 2.2, 6.4, 1, fill="#e09b12"),
            line(P("M%s,%sq-3,-3 -1,-7", px - 7, py + 2), WHITE, 3, opacity=".45")]
    return [grp(body, transform=rot(sway, hx, hy))]


def bird_fly(kind, i):
    f = FLAP[i]
    b = BIRDS[kind]
    bx, by = 52, b["by"] - f["bob"]
    far, near = wings(kind, bx, by, f["a"] - 22, f["a"], f["fold"])
    sway = [6, 0, -6, 0][i]
    return A.svg(100, 80, [far] + bird_body(kind, bx, by, False) + carried(kind, bx, by, sway) + [near])


def feathers(items, fill, size=1.0):
    """Loose feathers (x, y, angle) drifting off a tapped bird; big ones get their quill."""
    tr = "translate(%s,%s) rotate(%s)" + (" scale(%s)" % n(size) if size != 1 else "")
    d = "M0,-7C4,-5 4,3 0,7C-4,3 -4,-5 0,-7Z" + ("M0,-5V9" if size > 1 else "")
    sw = n((2.5 if size == 1 else 4.5) / size)  # big ones keep a thick outline on the window
    return "".join(A.path(d, fill=fill, stroke=INK, stroke_width=sw, transform=tr % (n(x), n(y), n(a)))
                   for x, y, a in items)


def bird_fall(kind, i):
    b = BIRDS[kind]
    bx, by = 54, 40
    if i == 2:  # the puff the bird vanishes in, with what it carried scattering
        out = F.puff(50, 42, 30, A.light(b["c"], .6))
        out.append(feathers([(16, 18, -30), (86, 22, 40), (80, 66, 110)], b["wing"]))
        if kind == "gem":
            out.append(A.gems([(22, 64, 7, "#4fc3f7"), (78, 10, 5.5, "#4fc3f7")]))
        else:
            out += [A.circle(x, y, r, fill="#ffcc33", stroke=INK, stroke_width="2.5") for x, y, r in
                    ((22, 64, 6.5), (84, 46, 5), (60, 8, 5))]
        out.append(A.sparkles([(12, 44, 5), (90, 8, 4)]))
        return A.svg(100, 80, out)
    if i == 0:  # dazed: wings flung up, stars round the head
        far, near = wings(kind, bx, by, -30, -18, 1)
        tilt, dizzy = 18, [(22, 10, 6), (44, 6, 4.5), (12, 30, 4)]
    else:  # tumbling head over heels
        far, near = wings(kind, bx, by, 80, 100, .8)
        tilt, dizzy = 160, [(84, 14, 5), (16, 62, 4.5)]
    body = grp([far] + bird_body(kind, bx, by, True) + carried(kind, bx, by, 20 if i == 0 else -30) + [near],
               transform="%s %s" % (rot(tilt, bx, by), squash(bx, by, .92, .92)))
    loose = feathers([(86, 12, 30), (90, 40, 70)] if i == 0 else [(14, 14, -40), (88, 70, 120)], b["wing"])
    motion = line("M6,60q6,-8 4,-18M90,58q-6,-6 -2,-16", WHITE, 3.5, opacity=".8") if i == 1 else ""
    return A.svg(100, 80, [motion, body, loose, stars(dizzy)])


# ----------------------------------------------------------------------------------------------
# The taco: a folded tortilla standing on its curve and leaning, its filling spilling over the
# top, a face on the shell, stubby arms and feet; twinkles say it is magic.

TG = 86
SHELL = "#f7c651"


def taco_body(face, sx=1.0, sy=1.0, tilt=0.0):
    # Leaning on its side like a taco in a hand, so the half-moon reads as a folded tortilla; the
    # lettuce hangs over the front edge instead of sitting inside a rim.
    filling = [
        shape("M8,46C4,36 14,28 22,32C24,22 36,20 40,26C44,18 58,18 60,26C66,20 78,22 78,30C86,26 96,34 92,46Z",
              "#6fc84a", 4.5),
        line("M20,36q4,-4 8,0M44,30q4,-4 8,0M66,32q4,-4 8,0", "#a8ea7a", 3),
        A.circle(30, 38, 6.5, fill="#ff5a4a", stroke=INK, stroke_width="3"),
        A.circle(70, 36, 6.5, fill="#ff5a4a", stroke=INK, stroke_width="3"),
        A.circle(28.3, 36.3, 2, fill=WHITE, opacity=".8"),
        shape("M43,40l4,-12 5,12zM54,40l6,-11 3,11z", "#ffe27a", 2.5),
    ]
    shell = [
        shape("M4,44C4,70 25,86 50,86C75,86 96,70 96,44Z", SHELL, 5.5),
        A.path("M12,54C20,56 80,56 88,54C85,68 70,79 50,79C30,79 15,68 12,54Z", fill=A.light(SHELL, .3)),
        A.path("M18,70a2.5,2 0 1 0 .1,0zM82,66a2.5,2 0 1 0 .1,0zM70,80a2,1.6 0 1 0 .1,0zM26,58a2,1.6 0 1 0 .1,0z"
               "M76,57a2,1.6 0 1 0 .1,0z", fill="#d9932a"),
        line("M10,54Q13,70 27,79", WHITE, 4, opacity=".55"),
        # the lettuce's frilled hem draped over the tortilla's edge
        shape("M2,44Q8,53 14,46Q20,54 27,46Q33,53 40,46Q46,54 53,46Q59,53 66,46Q72,54 79,46Q85,53 92,46Q96,50 98,44"
              "Q50,38 2,44Z", "#6fc84a", 4),
    ]
    arms = [A.ellipse(6, 64, 6, 7.5, fill=A.dark(SHELL, .12), stroke=INK, stroke_width="4"),
            A.ellipse(94, 64, 6, 7.5, fill=A.dark(SHELL, .12), stroke=INK, stroke_width="4")]
    feet = [A.ellipse(38, TG - 2, 9, 5, fill="#e0a238", stroke=INK, stroke_width="4"),
            A.ellipse(62, TG - 2, 9, 5, fill="#e0a238", stroke=INK, stroke_width="4")]
    whole = grp(filling + arms + shell + face, transform="translate(3,0) rotate(%s 50 %s) %s" % (
        n(tilt - 14), n(TG - 8), squash(50, TG - 8, .88, .88)))
    return feet + [grp([whole], transform=squash(50, TG, sx, sy))]


def taco_face(mood):
    """open: round eyes and a smile; shut: squeezed > <; happy: ^ ^ with an open grin."""
    cx, cy = 49, 67
    if mood == "open":
        return F.face(cx, cy, 1.2)
    cheeks = [A.ellipse(cx - 15, cy + 8, 4.5, 2.8, fill="#ff8a8a", opacity=".6"),
              A.ellipse(cx + 17, cy + 8, 4.5, 2.8, fill="#ff8a8a", opacity=".6")]
    if mood == "shut":
        eyes = line(P("M%s,%sl6,3 -6,3M%s,%sl-6,3 6,3", cx - 12, cy - 3, cx + 14, cy - 3), INK, 3.5)
        mouth = line(P("M%s,%sq4,-3 8,0", cx - 3, cy + 9), INK, 3)
    else:
        eyes = line(P("M%s,%sq4,-6 8,0M%s,%sq4,-6 8,0", cx - 12, cy + 1, cx + 6, cy + 1), INK, 3.5)
        mouth = shape(P("M%s,%sq7,10 14,0z", cx - 6, cy + 7), "#b8323a", 3)
    return cheeks + [eyes, mouth]


def taco(mood, sx, sy, tilt=0.0, extra=(), glow=False, hop=0.0):
    """The taco in one pose; hop lifts it off its shadow, glow lights the air behind it."""
    shadow = A.ellipse(50, TG - .5, 34 * sx - hop, 3.5, fill=INK, opacity=".18")
    defs = []
    body = [shadow]
    if glow:
        defs = [A.rad_grad("g", [(0, "#fff8c0", .9), (.6, "#ffd84a", .4), (1, "#ffc83a", 0)])]
        body.insert(0, A.circle(50, 48, 46, fill="url(#g)"))
    who = taco_body(taco_face(mood), sx, sy, tilt)
    if hop:
        who = [grp(who, transform="translate(0,%s)" % n(-hop))]
    return A.svg(100, 90, body + who + list(extra), defs)


def beans(items):
    """Glowing magic beans thrown out by the burst (x, y, angle)."""
    return "".join(A.path("M-6,-1C-6,-6 2,-6 4,-3C6,0 7,5 2,5C-1,5 -1,2 -6,-1Z", fill="#ffb03a", stroke=INK,
                          stroke_width="2.5", transform="translate(%s,%s) rotate(%s)" % (n(x), n(y), n(a)))
                   for x, y, a in items)


def taco_burst(i):
    if i == 0:
        return taco("shut", 1.1, .84)
    if i == 1:
        # the pop: it hops out of its squash, throwing beans and stars round the edge of the glow
        return taco("happy", .94, 1.06, 0, [beans([(30, 9, -20), (72, 10, 35), (7, 58, 70)]),
                                             stars([(10, 24, 7), (91, 22, 8), (94, 56, 5.5)], 2.2),
                                             A.sparkles([(50, 6, 6), (4, 40, 4), (96, 76, 4.5)])], glow=True, hop=5)
    return taco("happy", 1.05, .96, -3, [A.sparkles([(14, 22, 5), (86, 26, 4.5)])])


def spark():
    """One piece of the taco's shower: a glowing golden star with a white heart."""
    defs = [A.rad_grad("g", [(0, WHITE, 1), (.45, "#ffe45a", .7), (1, "#ffc83a", 0)])]
    body = [A.circle(20, 20, 20, fill="url(#g)"),
            A.poly(A.star_path(20, 21, 14, 6.5), fill="#ffd23a", stroke=INK, stroke_width="3"),
            A.poly(A.star_path(20, 21, 7, 3.2), fill="#fff6b0"),
            A.sparkle(32, 7, 4.5)]
    return A.svg(40, 40, body, defs)


# ----------------------------------------------------------------------------------------------
# The tutorial


def arrow():
    """A fat arrow pointing down, orange below and yellow above, with a shine down its shaft."""
    d = "M26,6H54Q60,6 60,12V46H70Q78,46 73,53L45,90Q40,96 35,90L7,53Q2,46 10,46H20V12Q20,6 26,6Z"
    body = [A.path(d, fill=A.dark("#ff9a2a", .35), stroke=INK, stroke_width="6", transform="translate(0,4)"),
            A.path(d, fill="#ffd23a", stroke=INK, stroke_width="6"),
            A.path("M10,52H70L45,86Q40,92 35,86Z", fill="#ffa63a"),
            line("M28,14V44", WHITE, 5, opacity=".7"),
            A.sparkle(66, 16, 6)]
    return A.svg(80, 100, body)


def bubble(w, h, tail):
    """A rounded speech bubble with its tail at the bottom centre (tail is its depth)."""
    r, x0, y0, x1, y1 = 30, 6, 6, w - 6, h - 6 - tail
    c = w / 2.0
    return P("M%s,%sH%sQ%s,%s %s,%sV%sQ%s,%s %s,%sH%sL%s,%s %s,%sH%sQ%s,%s %s,%sV%sQ%s,%s %s,%sZ",
             x0 + r, y0, x1 - r, x1, y0, x1, y0 + r, y1 - r, x1, y1, x1 - r, y1, c + 26, c, y1 + tail, c - 26, y1,
             x0 + r, x0, y1, x0, y1 - r, y0 + r, x0, y0, x0 + r, y0)


def hint_box():
    w, h = 600, 220
    d = bubble(w, h, 30)
    body = [A.path(d, fill=PAPER_SHADE, stroke=FRAME, stroke_width="8", transform="translate(0,4)"),
            A.path(d, fill=PAPER, stroke=FRAME, stroke_width="8"),
            A.rect(24, 16, w - 48, 12, 6, fill=WHITE, opacity=".55")]
    return A.svg(w, h, body)


def guide():
    """The guide: a cheerful explorer in a sun hat, waving from a round frame."""
    cx, cy = 60, 60
    body = [A.circle(cx, cy + 3, 55, fill=A.dark("#3aa6a0", .45)),
            A.circle(cx, cy, 52, fill="#bfeee6")]
    who = [shape("M27,98Q30,80 60,79Q90,80 93,98A52,52 0 0 1 27,98Z", "#3aa6a0"),
           shape("M46,81l14,11 14,-11 -4,-4h-20z", "#ff6a4a", 4),
           A.circle(60, 57, 24, fill=F.SKIN, stroke=INK, stroke_width="5"),
           shape("M32,44C32,22 88,22 88,44Z", "#e9c27a"),
           line("M24,45Q60,38 96,45", INK, 10), line("M24,45Q60,38 96,45", "#f3d596", 5),
           line("M34,38Q60,32 86,38", "#c0392b", 4),
           line("M40,32Q45,27 52,26", WHITE, 3.5, opacity=".6")]
    who += F.face(59, 61)
    ring = [A.circle(cx, cy, 53, fill="none", stroke=INK, stroke_width="6"),
            A.path("M22,38Q36,14 60,10", stroke=WHITE, stroke_width="5", opacity=".55")]
    hand = [line("M90,90L100,72", INK, 11), line("M90,90L100,72", "#3aa6a0", 6),
            A.circle(101, 68, 7.5, fill=F.SKIN, stroke=INK, stroke_width="3.5"),
            line("M109,56l4,-3M112,64h5", INK, 3)]
    return A.svg(120, 120, body + who + ring + hand)


# ----------------------------------------------------------------------------------------------
# The reward windows


def cloud(x, y, s):
    d = P("M%s,%sc-12,0 -12,-16 0,-16c2,-10 18,-12 22,-2c10,-4 18,6 12,14c4,4 0,8 -4,8z", x, y)
    return A.path(d, fill=WHITE, transform=squash(x, y, s, s))


def bird_window():
    """The bird reward window: the panels' paper and frame under a band of sky with clouds."""
    w, h = 600, 520
    sky = "M14,40Q14,14 40,14H560Q586,14 586,40V150Q300,176 14,150Z"
    body = [A.rect(6, 10, w - 12, h - 14, 28, fill=PAPER_SHADE, stroke=FRAME, stroke_width="8"),
            A.rect(6, 6, w - 12, h - 16, 28, fill=PAPER, stroke=FRAME, stroke_width="8"),
            A.path(sky, fill="#9fdcff"),
            A.path("M14,118Q300,146 586,118V150Q300,176 14,150Z", fill="#bfe8ff"),
            cloud(70, 120, 1.3), cloud(470, 84, 1.6), cloud(250, 60, 1),
            line("M14,150Q300,176 586,150", "#e4cfa4", 5),
            A.rect(30, 22, w - 60, 12, 6, fill=WHITE, opacity=".55"),
            feathers([(44, 58, -35)], BIRDS["gem"]["c"], 3.2), feathers([(556, 62, 35)], BIRDS["gold"]["c"], 3.2),
            A.sparkles([(540, 40, 9), (120, 36, 7)])]
    return A.svg(w, h, body)


def key_gift():
    """The magic-key gift: an open chest heaped with gold, two golden keys crossed in the heap and gems
    on top, glowing."""
    defs = [A.rad_grad("g", [(0, "#fffbe0", 1), (.5, "#ffe27a", .6), (1, "#ffd23a", 0)])]
    body = [A.ellipse(100, 76, 98, 76, fill="url(#g)"),
            A.ellipse(100, 153, 72, 5, fill=INK, opacity=".2"),
            # the open lid leaning back behind the heap, its inside dark
            shape("M34,94L40,44C42,28 158,28 160,44L166,94Z", "#8a4c26", 6),
            A.path("M46,92L50,50C53,40 147,40 150,50L154,92Z", fill="#4e2a14"),
            line("M38,54H162", "#f2c14e", 6)]
    # the keys' bows sit up left and up right, their blades cross down in the heap
    body.append(A.key_shape(1.7, 34, 14))
    body.append(A.group([A.key_shape(1.7, 34, 14)], transform="translate(200,0) scale(-1,1)"))
    heap = "M36,96C46,80 62,70 80,68C90,62 110,62 120,68C138,70 154,80 164,96Z"
    body.append(shape(heap, "#ffcc33", 5))
    body.append(A.path(heap, fill=A.light("#ffcc33", .35), transform=squash(100, 96, .7, .6)))
    body += [A.ellipse(x, y, 10, 4.5, fill="#ffcc33", stroke=A.dark("#e09b12", .2), stroke_width="2.5")
             for x, y in ((58, 88), (80, 80), (120, 80), (142, 88), (100, 88))]
    body.append(A.gems([(100, 72, 11, "#4fc3f7"), (74, 84, 7.5, "#e8364f"), (126, 84, 7.5, "#6ff5b4")], 3))
    body += [A.rect(30, 92, 140, 56, 12, fill="#b06d35", stroke=INK, stroke_width="6"),
             A.rect(36, 104, 128, 12, 6, fill=A.light("#b06d35", .2)),
             A.rect(28, 90, 144, 13, 6, fill="#f2c14e", stroke=INK, stroke_width="5"),
             A.rect(52, 92, 14, 56, 3, fill="#f2c14e", stroke=INK, stroke_width="4"),
             A.rect(134, 92, 14, 56, 3, fill="#f2c14e", stroke=INK, stroke_width="4"),
             A.rect(86, 106, 28, 30, 7, fill="#ffcc33", stroke=INK, stroke_width="4"),
             A.circle(100, 118, 4, fill=INK), A.poly([(98, 119), (102, 119), (104, 129), (96, 129)], fill=INK),
             line("M40,118Q40,130 46,138", WHITE, 4, opacity=".45"),
             A.sparkles([(18, 40, 8), (182, 30, 9), (180, 112, 6), (100, 14, 6)])]
    return A.svg(200, 160, body, defs)


def pictures():
    out = {}
    for kind in BIRDS:
        for i in range(4):
            out["bird/%s_fly_%d.svg" % (kind, i)] = (lambda kind=kind, i=i: bird_fly(kind, i))
        for i in range(3):
            out["bird/%s_fall_%d.svg" % (kind, i)] = (lambda kind=kind, i=i: bird_fall(kind, i))
    # The idle wobble rocks the taco from side to side while its magic twinkles.
    out["taco/taco_idle_0.svg"] = lambda: taco("open", 1, 1, -6, [A.sparkles([(90, 18, 5), (8, 30, 3.5)])])
    out["taco/taco_idle_1.svg"] = lambda: taco("open", 1.03, .97, 5, [A.sparkles([(12, 16, 5), (92, 30, 3.5)])])
    for i in range(3):
        out["taco/taco_burst_%d.svg" % i] = (lambda i=i: taco_burst(i))
    out["taco/spark.svg"] = spark
    out["tutorial/arrow.svg"] = arrow
    out["tutorial/hint_box.svg"] = hint_box
    out["tutorial/guide.svg"] = guide
    out["ui/bird_window.svg"] = bird_window
    out["ui/key_gift.svg"] = key_gift
    return out


if __name__ == "__main__":
    sys.exit(A.run("make_visitor_art", pictures(), ART, sys.argv))
