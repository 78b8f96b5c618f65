#!/usr/bin/env python3
"""Writes the 36 enemy trophies under assets/art/item (item_156.svg ... item_191.svg).

Enemy kind k (the order of data/enemies.json and make_field_art.py's KINDS) drops artifact
156 + 2k, something to swing or wear (it raises gold per tap), and 157 + 2k, something that works
while you wait (gold per second). Each is a trophy of that creature, drawn with make_items.py's
relic helpers, palette, fitting and glow, so the trophies sit in the same grid as the chest relics;
a kind's strength takes the place of the chest grade (the later kinds get gems, then a glow).

Usage:
  tools/make_trophy_art.py           write every trophy (files whose content is unchanged are left alone)
  tools/make_trophy_art.py --check   verify every trophy exists, is a well-formed small SVG and is up to date
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as A  # noqa: E402
import make_items as I  # noqa: E402  (the relic drawings, fitting, glow and sparkles)
from make_items import INK, n, path, circle, ellipse, group, sh, ln, hi, blob, rr, rot, dark, light  # noqa: E402

FIRST_ID = 156
KIND_COUNT = 18


def tier(k):
    """The chest grade whose look a kind's trophies take: the strongest kind reaches the last."""
    return round(k * (I.GRADES - 1) / (KIND_COUNT - 1))


# ----------------------------------------------------------------------------------------------
# Trophies no chest relic draws


def d_jelly(c):
    """A wobbling lump of slime jelly on a plate, bubbles rising inside."""
    body = "M20,78C16,62 24,40 38,30C44,26 46,18 52,18C58,18 58,26 64,30C78,40 84,62 80,78Z"
    return [ellipse(50, 82, 38, 9, fill=c.a, stroke=INK, stroke_width=n(I.SD)),
            sh(body, c.grad("r", [(0, light(c.m, 0.6), 1), (0.6, c.m, 1), (1, dark(c.m, 0.2), 1)], cx=0.4, cy=0.35)),
            circle(40, 62, 4, fill=light(c.m, 0.55), stroke=dark(c.m, 0.3), stroke_width="1.6"),
            circle(58, 52, 3, fill=light(c.m, 0.55), stroke=dark(c.m, 0.3), stroke_width="1.6"),
            circle(62, 68, 5, fill=light(c.m, 0.55), stroke=dark(c.m, 0.3), stroke_width="1.6"),
            hi("M30,62C30,52 34,44 40,38", 3.4, "0.75"), circle(50, 26, 2.6, fill="#ffffff", opacity="0.8")]


def d_batwing(c):
    """A bat's wing: finger bones and a scalloped membrane."""
    d = ("M14,30C30,22 52,18 88,20C84,30 84,36 86,44C78,44 72,48 70,56C62,54 56,58 52,66C46,62 38,64 34,72"
         "C30,58 22,42 14,30Z")
    bones = "M16,30L86,22M24,32L70,54M20,32L52,64M18,32L34,70"
    return [sh(d, c.m), ln(bones, dark(c.m, 0.35), 2.6), hi("M22,28C40,22 60,20 80,21", 2.4),
            circle(16, 30, 5, fill=c.a, stroke=INK, stroke_width=n(I.SD)),
            path("M84,20L92,12L90,22Z", fill=c.a, stroke=INK, stroke_width="2.2"),
            c.gems([(16, 30, 3.4)])]


def d_cap(c):
    """A toadstool's cap worn as a hat, spotted on top with gills under the brim."""
    out = [sh("M10,64C10,34 30,16 50,16C70,16 90,34 90,64C76,70 24,70 10,64Z", c.m),
           sh("M18,64C30,72 70,72 82,64L80,74C66,82 34,82 20,74Z", c.h, I.SD),
           ln("M28,70L30,76M38,72L39,78M50,73V79M62,72L61,78M72,70L70,76", dark(c.h, 0.3), 1.8)]
    out.append(group([circle(34, 38, 7), circle(58, 30, 6), circle(70, 48, 7), circle(44, 54, 5),
                      circle(22, 54, 4)], fill=c.x, stroke=INK, stroke_width="2"))
    out.append(hi("M22,44C26,32 34,24 44,21", 3))
    return out


def d_scale(c):
    """A dragon's scale as a shield: overlapping rows of scales and a ridge down the middle."""
    edge = "M50,6C64,12 78,12 88,10C90,44 80,74 50,94C20,74 10,44 12,10C22,12 36,12 50,6Z"
    rows = "".join("M%s,%sa7,7 0 0 0 14,0" % (x, y) for r, y in enumerate((26, 40, 54, 68))
                   for x in range(20 + (r % 2) * 7 + r * 3, 80 - r * 6, 14))
    return [sh(edge, c.m), path(rows, stroke=dark(c.m, 0.3), stroke_width="2.2"),
            ln("M50,12V86", c.a, 4), hi("M20,18C20,40 26,58 36,72", 3),
            c.gems([(50, 44, 6), (30, 30, 3.6), (70, 30, 3.6)])]


# ----------------------------------------------------------------------------------------------
# One row per enemy kind: the chest whose glow it takes, then its two trophies (name, drawing, look)
# with the same look keys as make_items.py (m main, a trim, h handle, x extra, v variant, gem).

TROPHIES = [
    ("land", ("Jelly Mallet", I.d_hammer, dict(m="#7cd64a", h=I.WOOD)),
     ("Slime Jelly", d_jelly, dict(m="#7cd64a", a=I.SILVER))),
    ("sky", ("Dewdrop Ring", I.d_ring, dict(m=I.SILVER, a="#52b6f0", gem="#52b6f0", v=4)),
     ("Dewdrop Flask", I.d_potion, dict(m="#52b6f0", h="#e4f4ff", a="#5fbf3a"))),
    ("land", ("Toadstool Cap", d_cap, dict(m="#ef4b3c", h="#f4e2c0", x="#ffffff")),
     ("Spore Pouch", I.d_pouch, dict(m="#f4e2c0", a="#ef4b3c"))),
    ("devil", ("Bat Fang Dagger", I.d_dagger, dict(m=I.BONE, a="#8a62c8", h="#4a3566", v=2)),
     ("Bat Wing", d_batwing, dict(m="#8a62c8", a="#4a3566"))),
    ("land", ("Goblin Dagger", I.d_dagger, dict(m="#9a8f80", a=I.COPPER, h=I.LEATHER)),
     ("Goblin Coin Purse", I.d_pouch, dict(m="#8cc63e", a=I.LEATHER, v=1))),
    ("sky", ("Ghost Sickle", I.d_sickle, dict(m="#e8ecff", a="#9aa6d8", h="#5a648c")),
     ("Ghost Lantern", I.d_lantern, dict(m="#9aa6d8", x="#c8f0ff"))),
    ("devil", ("Toxic Kris", I.d_dagger, dict(m="#d9c8e8", a="#7b3fb0", h="#4a2a66", x="#b8f05a", v=1)),
     ("Toxic Spore Jar", I.d_jar, dict(h="#b8f05a", a="#7b3fb0", x="#b8f05a", v=2))),
    ("devil", ("Imp's Fire Wand", I.wand("orb"), dict(m="#ff5a1f", a="#fff0c8", h="#a83228")),
     ("Imp's Heart Amulet", I.d_amulet, dict(m="#e8553e", a="#fff0c8"))),
    ("land", ("Golem Fist", I.d_gauntlet, dict(m="#a7a08f", a="#867f70")),
     ("Golem Core", I.d_orb, dict(m="#ffb02e", a="#867f70", v=0))),
    ("land", ("Orc War Axe", I.d_axe, dict(m="#8a7a6a", a="#5f9a48", h=I.BARK, v=1)),
     ("Orc Tusk Charm", I.d_bonecharm, dict(m=I.BONE, x="#5f9a48"))),
    ("sky", ("Wraith Crown", I.d_crown, dict(m="#ffc83a")),
     ("Wraith Soul Jar", I.d_jar, dict(h="#8fb4ff", a="#ffc83a", x="#c8f0ff", v=2))),
    ("devil", ("Brute's Spiked Club", I.d_club, dict(m="#8a5a3a", h="#5a3a1e", x="#e9d6b0")),
     ("Brute's Horn", I.d_horn, dict(m="#f3e2c0", a="#b5562c"))),
    ("sky", ("Frost Hammer", I.d_hammer, dict(m="#9ad8f0", a="#6fb0d8", h="#4a6a8a", v=1)),
     ("Frost Core", I.d_crystals, dict(m="#9ad8f0", h="#6fb0d8", x="#e6fbff"))),
    ("sky", ("Knight's Longsword", I.d_sword, dict(m=I.STEEL, a="#3f7fd8", h=I.LEATHER)),
     ("Knight's Oath Scroll", I.d_scroll, dict(m=I.PARCH, a="#3f7fd8", v=1))),
    ("devil", ("Demon Claw", I.d_gauntlet, dict(m="#9a2a4a", a="#2e2040", x="#ffe45a", v=2)),
     ("Demon Eye", I.d_orb, dict(m="#5a1a3a", a="#2e2040", x="#ffe45a", v=4))),
    ("devil", ("Lava Maul", I.d_hammer, dict(m="#4a3a3a", a="#3a2c2c", h=I.CHAR, x="#ff8a2a", v=2)),
     ("Molten Core", I.d_biggem, dict(a="#4a3a3a", gem="#ff8a2a"))),
    ("devil", ("Dark Greatsword", I.d_sword, dict(m="#6a6a8a", a="#4a4a66", h="#2a2a3a", v=2)),
     ("Dark Oath Tome", I.d_book, dict(m="#4a4a66", a="#e03a3a", x="#ff6a6a"))),
    ("devil", ("Dragon Scale Shield", d_scale, dict(m="#d8483a", a=I.GOLD)),
     ("Dragon Egg", I.d_egg, dict(m="#d8483a", x="#ffb02e", v=1))),
]


def trophy_svg(k, s):
    theme = TROPHIES[k][0]
    _name, draw, look = TROPHIES[k][1 + s]
    return I.relic_svg(theme, tier(k), draw, look)


def pictures():
    assert len(TROPHIES) == KIND_COUNT
    return {"item_%03d.svg" % (FIRST_ID + 2 * k + s): (lambda kk=k, ss=s: trophy_svg(kk, ss))
            for k in range(KIND_COUNT) for s in range(2)}


def main(argv):
    return A.run("make_trophy_art", pictures(), I.OUT, argv, shown="item/")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
