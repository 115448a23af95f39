#!/usr/bin/env python3
"""Writes the character's SVG parts: assets/skeletons/character/skins/<Group>/<Item>/<Slot>.svg.

Every part is drawn in the figure's own frame (data-frame="figure": 100 user units a world unit,
y down, the origin between the feet), so a part is written where it stands on the setup pose and
the rig tool finds its place on the bone. Run it again after changing a shape here; the SVGs are
what the build reads, and small touches can be made in them directly.

    tools/content/character-art.py [--out assets/skeletons/character/skins]
"""
import argparse
import hashlib
import os
import re
import shutil

INK = "#3D2B35"
OUTLINE = 4.0
DETAIL = 2.4  # detail lines: 0.6 of the outline

# Parts that take a tint are drawn light, so that the tint multiplies into the colour wanted.
SKIN = "#ffffff"            # body: tinted with the skin tone
HAIR = ("#f4eee8", "#d2c8c0", "#e6ddd5")  # hair fill, shade, tips (the "Fill" variants recolour these)
IRIS = "#ece8ea"
WHITE_CLOTH = "#f7f3f0"


def mix(colour, toward=INK, amount=0.22):
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(toward[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * amount):02x}" for x, y in zip(a, b))


def shade_of(fill):
    if fill.lower() == HAIR[0]:
        return HAIR[1]
    return mix(fill)


class Shape:
    """A closed path in figure units with its bounding box."""

    def __init__(self, d):
        self.d = d
        nums = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", d)]
        xs, ys = nums[0::2], nums[1::2]
        self.box = (min(xs), min(ys), max(xs), max(ys))

    def mirrored(self):
        return Shape(re.sub(r"(-?\d+(?:\.\d+)?),(-?\d+(?:\.\d+)?)", lambda m: f"{fmt(-float(m.group(1)))},{m.group(2)}", self.d))


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def ell(cx, cy, rx, ry):
    k = 0.5523
    return Shape(
        f"M {fmt(cx - rx)},{fmt(cy)} C {fmt(cx - rx)},{fmt(cy - ry * k)} {fmt(cx - rx * k)},{fmt(cy - ry)} {fmt(cx)},{fmt(cy - ry)} "
        f"C {fmt(cx + rx * k)},{fmt(cy - ry)} {fmt(cx + rx)},{fmt(cy - ry * k)} {fmt(cx + rx)},{fmt(cy)} "
        f"C {fmt(cx + rx)},{fmt(cy + ry * k)} {fmt(cx + rx * k)},{fmt(cy + ry)} {fmt(cx)},{fmt(cy + ry)} "
        f"C {fmt(cx - rx * k)},{fmt(cy + ry)} {fmt(cx - rx)},{fmt(cy + ry * k)} {fmt(cx - rx)},{fmt(cy)} Z")


def rrect(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    k = r * 0.4477
    x2, y2 = x + w, y + h
    return Shape(
        f"M {fmt(x + r)},{fmt(y)} L {fmt(x2 - r)},{fmt(y)} C {fmt(x2 - k)},{fmt(y)} {fmt(x2)},{fmt(y + k)} {fmt(x2)},{fmt(y + r)} "
        f"L {fmt(x2)},{fmt(y2 - r)} C {fmt(x2)},{fmt(y2 - k)} {fmt(x2 - k)},{fmt(y2)} {fmt(x2 - r)},{fmt(y2)} "
        f"L {fmt(x + r)},{fmt(y2)} C {fmt(x + k)},{fmt(y2)} {fmt(x)},{fmt(y2 - k)} {fmt(x)},{fmt(y2 - r)} "
        f"L {fmt(x)},{fmt(y + r)} C {fmt(x)},{fmt(y + k)} {fmt(x + k)},{fmt(y)} {fmt(x + r)},{fmt(y)} Z")


def poly(points, close=True):
    d = "M " + " L ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
    return Shape(d + (" Z" if close else ""))


class Part:
    """One SVG file: shapes drawn in order, each with fill, shade rim, shine and outline."""

    def __init__(self, name):
        self.name = name
        self.items = []
        self.box = None
        self.ids = 0

    def _grow(self, box, pad):
        b = (box[0] - pad, box[1] - pad, box[2] + pad, box[3] + pad)
        self.box = b if self.box is None else (min(self.box[0], b[0]), min(self.box[1], b[1]), max(self.box[2], b[2]), max(self.box[3], b[3]))

    def _id(self):
        self.ids += 1
        return "c" + hashlib.sha1(self.name.encode()).hexdigest()[:8] + str(self.ids)

    def fill(self, shape, colour, shade=None, rim=4.0, shine=True, outline=OUTLINE, inner=None, opacity=None):
        """A filled shape: `inner` is extra SVG drawn clipped inside it (stripes, dots, tips)."""
        shade = shade or shade_of(colour)
        cid = self._id()
        op = f' opacity="{opacity}"' if opacity else ""
        out = [f'<g{op}><clipPath id="{cid}"><path d="{shape.d}"/></clipPath>', f'<path d="{shape.d}" fill="{shade}"/>',
               f'<g clip-path="url(#{cid})"><path d="{shape.d}" fill="{colour}" transform="translate({-rim},{-rim})"/>']
        if inner:
            out.append(inner)
        x0, y0, x1, y1 = shape.box
        w, h = x1 - x0, y1 - y0
        if shine and w > 14 and h > 14:
            out.append(f'<ellipse cx="{fmt(x0 + w * 0.3)}" cy="{fmt(y0 + h * 0.22)}" rx="{fmt(max(2.0, w * 0.14))}" '
                       f'ry="{fmt(max(1.5, min(h * 0.07, 6)))}" fill="#ffffff" opacity="0.5" '
                       f'transform="rotate(-20 {fmt(x0 + w * 0.3)} {fmt(y0 + h * 0.22)})"/>')
        out.append("</g>")
        if outline:
            out.append(f'<path d="{shape.d}" fill="none" stroke="{INK}" stroke-width="{outline}" stroke-linejoin="round"/>')
        out.append("</g>")
        self.items.append("".join(out))
        self._grow(shape.box, outline / 2 + 1)

    def flat(self, shape, colour, outline=0.0, opacity=None):
        op = f' opacity="{opacity}"' if opacity else ""
        stroke = f' stroke="{INK}" stroke-width="{outline}" stroke-linejoin="round"' if outline else ""
        self.items.append(f'<path d="{shape.d}" fill="{colour}"{stroke}{op}/>')
        self._grow(shape.box, outline / 2 + 1)

    def line(self, d, width=DETAIL, colour=INK, opacity=None):
        op = f' opacity="{opacity}"' if opacity else ""
        self.items.append(f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" '
                          f'stroke-linejoin="round"{op}/>')
        self._grow(Shape(d).box, width / 2 + 1)

    def svg(self):
        x0, y0, x1, y1 = self.box
        return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{fmt(x0)} {fmt(y0)} {fmt(x1 - x0)} {fmt(y1 - y0)}" '
                f'data-frame="figure">\n' + "\n".join(self.items) + "\n</svg>\n")


SKINS = {}


def part(skin, slot):
    p = Part(f"{skin}/{slot}")
    SKINS.setdefault(skin, {})[slot] = p
    return p


def both(skin, slot_l, slot_r, draw):
    """Draws the left-hand part and mirrors it for the right (draw(part, mirror) with mirror(shape))."""
    draw(part(skin, slot_l), lambda s: s)
    draw(part(skin, slot_r), lambda s: s.mirrored())


def stripes(shape, colour, step=12, width=5, vertical=False, opacity=1.0):
    x0, y0, x1, y1 = shape.box
    out = []
    if vertical:
        x = x0 + step / 2
        while x < x1:
            out.append(f'<rect x="{fmt(x)}" y="{fmt(y0)}" width="{width}" height="{fmt(y1 - y0)}" fill="{colour}" opacity="{opacity}"/>')
            x += step
    else:
        y = y0 + step / 2
        while y < y1:
            out.append(f'<rect x="{fmt(x0)}" y="{fmt(y)}" width="{fmt(x1 - x0)}" height="{width}" fill="{colour}" opacity="{opacity}"/>')
            y += step
    return "".join(out)


def dots(shape, colour, step=12, r=3.0):
    x0, y0, x1, y1 = shape.box
    out = []
    row = 0
    y = y0 + step / 2
    while y < y1:
        x = x0 + step / 2 + (step / 2 if row % 2 else 0)
        while x < x1:
            out.append(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{r}" fill="{colour}"/>')
            x += step
        y += step
        row += 1
    return "".join(out)


def star_d(cx, cy, r, inner=0.45, n=5):
    import math
    pts = []
    for i in range(n * 2):
        a = -math.pi / 2 + i * math.pi / n
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts)


# ---------------------------------------------------------------- body
TORSO = Shape("M -27,-226 C -34,-226 -37,-222 -37,-214 L -34,-146 C -34,-140 -30,-137 -24,-137 L 24,-137 "
              "C 30,-137 34,-140 34,-146 L 37,-214 C 37,-222 34,-226 27,-226 Z")
PELVIS = Shape("M -33,-150 L 33,-150 L 33,-124 C 33,-114 24,-110 14,-110 L -14,-110 C -24,-110 -33,-114 -33,-124 Z")


def body():
    s = "Body/Body"
    p = part(s, "Head")
    for x in (-43, 43):
        p.fill(ell(x, -264, 8, 10), SKIN, shine=False, rim=2)
    p.fill(ell(0, -272, 44, 41), SKIN, rim=4)
    p.line("M -2.5,-254.5 Q 0,-251.5 2.5,-254.5", width=2.2, colour="#b9a7ad")  # a small nose
    p = part(s, "Torso")
    p.fill(rrect(-8, -244, 16, 24, 4), SKIN, shine=False, rim=2)
    p.fill(TORSO, SKIN)
    part(s, "Pelvis").fill(PELVIS, SKIN, shine=False)

    def leg(p, m, kind):
        if kind == "Thigh":
            p.fill(m(rrect(-27.5, -134, 25, 66, 12)), SKIN, shine=False, rim=3)
        elif kind == "Shin":
            p.fill(m(rrect(-26, -76, 22, 70, 11)), SKIN, shine=False, rim=3)
        else:
            p.fill(m(ell(-19, -7, 15, 8.5)), SKIN, shine=False, rim=2)
    for kind in ("Thigh", "Shin", "Foot"):
        both(s, kind + "L", kind + "R", lambda p, m, k=kind: leg(p, m, k))

    def arm(p, m, kind):
        if kind == "Up":
            p.fill(m(rrect(-49, -226, 18, 48, 9)), SKIN, shine=False, rim=3)
        elif kind == "Low":
            p.fill(m(rrect(-48.5, -190, 17, 42, 8.5)), SKIN, shine=False, rim=3)
        else:
            p.fill(m(ell(-33, -149, 5, 5.5)), SKIN, shine=False, rim=1.5, outline=3.5)
            p.fill(m(ell(-40, -144, 10, 11)), SKIN, shine=False, rim=2.5)
    both(s, "ArmL_Up", "ArmR_Up", lambda p, m: arm(p, m, "Up"))
    both(s, "ArmL_Low", "ArmR_Low", lambda p, m: arm(p, m, "Low"))
    both(s, "HandL", "HandR", lambda p, m: arm(p, m, "Hand"))


# ---------------------------------------------------------------- face
def eyes():
    styles = {
        # white (rx, ry), iris (rx, ry, dy), shine r, lashes, lid
        "Eye/Eye1": ((9, 11), (7.5, 8.5, 1.5), 2.6, False, False),
        "Eye/Eye2": ((10, 13), (8.5, 10.5, 1.5), 3.0, False, False),
        "Eye/Eye3": ((9, 10.5), (7, 8, 1.5), 2.4, True, False),
        "Eye/Eye4": ((10, 10), (7.5, 7.5, 2.5), 2.2, False, True),
        "Eye/Eye5": ((10.5, 12.5), (9, 10.5, 1.0), 3.4, False, False),
        "Eye/Eye6": ((6.5, 7.5), (5, 6, 1.0), 1.8, False, False),
    }
    for skin, (white, iris, shine, lashes, lid) in styles.items():
        for side, sx in (("L", -1), ("R", 1)):
            cx, cy = 17 * sx, -266
            w = part(skin, f"Eye_{side}_White")
            w.fill(ell(cx, cy, *white), "#ffffff", shade="#e3dde2", rim=1.5, shine=False, outline=3.2)
            if lashes:
                ox = cx + white[0] * sx * 0.8
                w.line(f"M {fmt(ox)},{fmt(cy - white[1] * 0.55)} L {fmt(ox + 5 * sx)},{fmt(cy - white[1] * 0.95)}", width=2.6)
                w.line(f"M {fmt(ox - 2 * sx)},{fmt(cy - white[1] * 0.85)} L {fmt(ox + 1 * sx)},{fmt(cy - white[1] * 1.3)}", width=2.6)
            i = part(skin, f"Eye_{side}_Iris")
            ix, iy = cx - 0.5 * sx, cy + iris[2]
            i.fill(ell(ix, iy, iris[0], iris[1]), IRIS, shade="#c9c2c8", rim=1.5, shine=False, outline=0)
            i.flat(ell(ix, iy + 0.5, iris[0] * 0.5, iris[1] * 0.5), INK)
            if lid:
                # A heavy upper lid: the top of the eye drawn over in skin-free ink.
                i.line(f"M {fmt(cx - 11)},{fmt(cy - 3)} Q {fmt(cx)},{fmt(cy - 9)} {fmt(cx + 11)},{fmt(cy - 3)}", width=3.4)
            h = part(skin, f"Eye_{side}_Shine")
            h.flat(ell(ix - 3 * sx * -1 - 6 * (sx == 1) + 3 * (sx == -1), iy - iris[1] * 0.4, shine, shine), "#ffffff")
            if skin == "Eye/Eye5":
                h.flat(ell(ix + 3.5, iy + iris[1] * 0.35, shine * 0.5, shine * 0.5), "#ffffff")
    # Swaps the animations put on: closed and happy.
    for side, sx in (("L", -1), ("R", 1)):
        cx = 17 * sx
        part("Eye/EyeClose", f"Eye_{side}_White").line(f"M {fmt(cx - 9)},-266 Q {fmt(cx)},-259 {fmt(cx + 9)},-266", width=3.6)
        part("Eye/EyeHappy", f"Eye_{side}_White").line(f"M {fmt(cx - 9)},-262 Q {fmt(cx)},-275 {fmt(cx + 9)},-262", width=3.6)


def brows():
    brown = "#5a3d33"
    styles = {
        "Eyebrow/Eyebrow1": lambda x, s: f"M {fmt(x - 7 * s)},-285 Q {fmt(x)},-290 {fmt(x + 7 * s)},-286",
        "Eyebrow/Eyebrow2": lambda x, s: f"M {fmt(x - 8 * s)},-284 L {fmt(x + 7 * s)},-288",
        "Eyebrow/Eyebrow3": lambda x, s: f"M {fmt(x - 6 * s)},-287 Q {fmt(x + 1 * s)},-293 {fmt(x + 7 * s)},-287",
        "Eyebrow/Eyebrow4": lambda x, s: f"M {fmt(x - 7 * s)},-288 L {fmt(x + 7 * s)},-284",
        "Eyebrow/Eyebrow5": lambda x, s: f"M {fmt(x - 5 * s)},-286 L {fmt(x + 5 * s)},-286",
        "Eyebrow/Eyebrow6": lambda x, s: f"M {fmt(x - 8 * s)},-283 Q {fmt(x)},-294 {fmt(x + 8 * s)},-283",
    }
    widths = {"Eyebrow/Eyebrow1": 3.6, "Eyebrow/Eyebrow2": 4.6, "Eyebrow/Eyebrow3": 3.0, "Eyebrow/Eyebrow4": 4.0,
              "Eyebrow/Eyebrow5": 5.5, "Eyebrow/Eyebrow6": 3.4}
    for skin, d in styles.items():
        p = part(skin, "Eyebrow")
        for x, s in ((-17, -1), (17, 1)):
            p.line(d(x, -s), width=widths[skin], colour=brown)


def mouths():
    red, tongue = "#c85a4b", "#f7a6c1"
    p = part("Mouth/Mouth1", "Mouth")
    p.line("M -8,-246 Q 0,-239 8,-246", width=3.4)
    p = part("Mouth/Mouth2", "Mouth")
    p.fill(Shape("M -10,-248 L 10,-248 C 10,-240 5,-236 0,-236 C -5,-236 -10,-240 -10,-248 Z"), red, rim=1, shine=False, outline=3)
    p.flat(ell(0, -239.5, 5, 2.8), tongue)
    p = part("Mouth/Mouth3", "Mouth")
    p.line("M -8,-245 Q -4,-240 0,-245 Q 4,-240 8,-245", width=3.2)
    p = part("Mouth/Mouth4", "Mouth")
    p.fill(Shape("M -12,-248 Q 0,-246 12,-248 C 11,-239 6,-235 0,-235 C -6,-235 -11,-239 -12,-248 Z"), red, rim=1, shine=False, outline=3)
    p.flat(Shape("M -10,-247 Q 0,-245.5 10,-247 L 9.5,-243.5 Q 0,-242 -9.5,-243.5 Z"), "#ffffff")
    p = part("Mouth/Mouth5", "Mouth")
    p.fill(ell(0, -243, 4.5, 5), red, rim=1, shine=False, outline=3)
    p = part("Mouth/Mouth6", "Mouth")
    p.line("M -7,-244 Q 2,-241 9,-248", width=3.4)
    # Swaps for talking, eating and cheering.
    p = part("Mouth/MouthOpen", "Mouth")
    p.fill(ell(0, -242, 7, 7.5), red, rim=1, shine=False, outline=3)
    p.flat(ell(0, -238.5, 4, 2.6), tongue)
    p = part("Mouth/MouthTalk", "Mouth")
    p.fill(ell(0, -243, 6, 4), red, rim=1, shine=False, outline=3)
    p = part("Mouth/MouthEat", "Mouth")
    p.line("M -9,-244 Q -4.5,-248 0,-244 Q 4.5,-248 9,-244", width=3.4)
    p = part("Mouth/MouthSmile", "Mouth")
    p.fill(Shape("M -13,-249 L 13,-249 C 13,-238 7,-233 0,-233 C -7,-233 -13,-238 -13,-249 Z"), red, rim=1, shine=False, outline=3)
    p.flat(ell(0, -237.5, 6.5, 3.2), tongue)


def cheeks():
    pink, coral = "#f7a6c1", "#f27b66"
    p = part("Cheek/Cheek1", "Cheek")
    for x in (-29, 29):
        p.flat(ell(x, -251, 8, 5), pink, opacity=0.8)
    p = part("Cheek/Cheek2", "Cheek")
    for x in (-28, 28):
        p.flat(ell(x, -252, 6.5, 6.5), coral, opacity=0.55)
    p = part("Cheek/Cheek3", "Cheek")
    for x in (-29, 29):
        for dx in (-5, 0, 5):
            p.line(f"M {fmt(x + dx + 2)},-256 L {fmt(x + dx - 2)},-249", width=2.2, colour="#ce6f8a")
    p = part("Cheek/Cheek4", "Cheek")
    for x in (-29, 29):
        p.flat(Shape(f"M {fmt(x)},-247 C {fmt(x - 9)},-252 {fmt(x - 6)},-259 {fmt(x)},-255 C {fmt(x + 6)},-259 {fmt(x + 9)},-252 {fmt(x)},-247 Z"),
               pink)
    p = part("Cheek/Cheek5", "Cheek")
    for x in (-28, 28):
        for dx, dy in ((-4, -2), (1, -4), (4, 1), (-1, 2)):
            p.flat(ell(x + dx, -252 + dy, 1.4, 1.4), "#b07a5e")
    p = part("Cheek/Cheek6", "Cheek")
    for x in (-29, 29):
        p.flat(star_d(x, -252, 6), "#ffc94a", outline=1.6)


# ---------------------------------------------------------------- hair
def hair_fill(p, shape, tips=None):
    inner = f'<path d="{tips.d}" fill="{HAIR[2]}"/>' if tips else None
    p.fill(shape, HAIR[0], shade=HAIR[1], inner=inner)


CAP = "M -47,-258 C -52,-300 -30,-327 0,-327 C 30,-327 52,-300 47,-258"


def hair_front():
    styles = {
        1: CAP + " L 41,-258 C 41,-276 37,-287 30,-292 L -30,-292 C -37,-287 -41,-276 -41,-258 Z",
        2: CAP + " L 41,-262 C 41,-285 36,-296 28,-300 C 10,-296 -15,-288 -38,-279 C -40,-272 -41,-265 -41,-258 Z",
        3: CAP + " L 41,-262 L 34,-292 L 26,-284 L 20,-296 L 10,-286 L 2,-298 L -8,-286 L -16,-296 L -24,-284 L -32,-293 L -41,-262 Z",
        4: CAP + " L 42,-262 C 44,-280 38,-290 30,-289 C 30,-297 20,-298 16,-292 C 12,-299 2,-299 0,-292 C -3,-299 -13,-299 -16,-292 "
                 "C -20,-298 -30,-297 -30,-289 C -38,-290 -44,-280 -42,-262 Z",
        5: CAP + " L 42,-250 C 40,-282 28,-296 4,-306 L 0,-300 L -4,-306 C -28,-296 -40,-282 -42,-250 Z",
        6: "M -50,-250 C -55,-300 -30,-329 0,-329 C 30,-329 55,-300 50,-250 L 42,-250 L 42,-290 L -42,-290 L -42,-250 Z",
        7: "M -45,-266 C -50,-305 -28,-322 0,-322 C 6,-330 14,-334 20,-330 C 16,-327 14,-324 16,-320 C 36,-315 50,-298 45,-266 "
           "L 40,-270 C 38,-290 32,-294 26,-296 C 20,-293 14,-298 8,-294 C 0,-298 -8,-293 -14,-297 C -22,-293 -30,-296 -40,-270 Z",
        8: CAP + " C 50,-240 46,-226 40,-222 C 42,-240 40,-262 34,-280 C 22,-290 4,-292 -10,-290 C -24,-292 -36,-286 -40,-268 "
                 "C -42,-250 -44,-236 -46,-226 C -50,-236 -52,-250 -47,-258 Z",
    }
    tips = Shape("M -60,-300 L 60,-300 L 60,-230 L -60,-230 Z")
    for n, d in styles.items():
        skin = f"Hair_Front/HairFront{n}_Fill"
        hair_fill(part(skin, "Hair_Front"), Shape(d), tips)


def hair_back():
    cap = ell(0, -282, 50, 47)
    styles = {
        1: [cap],
        2: [Shape("M -52,-262 C -56,-310 -30,-330 0,-330 C 30,-330 56,-310 52,-262 L 54,-236 C 54,-230 48,-228 42,-230 "
                  "L -42,-230 C -48,-228 -54,-230 -54,-236 Z")],
        3: [Shape("M -52,-262 C -56,-310 -30,-330 0,-330 C 30,-330 56,-310 52,-262 L 56,-196 C 56,-190 50,-188 44,-190 "
                  "L -44,-190 C -50,-188 -56,-190 -56,-196 Z")],
        4: [cap, ell(-60, -262, 15, 26), ell(60, -262, 15, 26)],
        5: [cap, Shape("M 34,-316 C 60,-320 78,-300 76,-270 C 74,-246 66,-230 58,-222 C 60,-244 56,-270 40,-290 Z")],
        6: [cap, rrect(-52, -262, 18, 70, 9), rrect(34, -262, 18, 70, 9), ell(-43, -186, 7, 8), ell(43, -186, 7, 8)],
        7: [ell(0, -280, 58, 54), ell(-52, -250, 18, 18), ell(52, -250, 18, 18), ell(-40, -316, 18, 16), ell(40, -316, 18, 16)],
        8: [cap, ell(0, -334, 19, 16)],
    }
    tips = Shape("M -80,-250 L 80,-250 L 80,-150 L -80,-150 Z")
    for n, shapes in styles.items():
        p = part(f"Hair_Back/HairBack{n}_Fill", "Hair_Back")
        for s in shapes:
            hair_fill(p, s, tips)
        if n == 6:
            for x in (-43, 43):
                for y in (-240, -220, -200):
                    p.line(f"M {x - 7},{y} Q {x},{y + 5} {x + 7},{y}", width=2.2)


# ---------------------------------------------------------------- hats and back items
def hats():
    coral, sky, sun, pink, sand = "#f27b66", "#5ab0e8", "#ffc94a", "#f7a6c1", "#f3d9b1"
    p = part("Hat/Hat1", "Hat")
    p.fill(Shape("M -44,-302 L 70,-302 C 75,-302 75,-292 70,-292 L -44,-292 Z"), "#c85a4b", shine=False, rim=2)
    p.fill(Shape("M -44,-298 C -44,-334 -22,-346 0,-346 C 22,-346 44,-334 44,-298 Z"), coral)
    p.flat(ell(0, -346, 5, 3.5), "#c85a4b", outline=3)
    p = part("Hat/Hat2", "Hat")
    p.fill(Shape("M -46,-300 C -48,-338 -24,-350 0,-350 C 24,-350 48,-338 46,-300 Z"), sky, inner=stripes(Shape("M -50,-350 L 50,-300"), "#ffffff", 14, 4, vertical=True, opacity=0.35))
    p.fill(rrect(-50, -310, 100, 16, 7), mix(sky, "#ffffff", 0.3), shine=False, rim=2)
    p.fill(ell(0, -354, 10, 10), "#fff8ec", rim=2)
    p = part("Hat/Hat3", "Hat")
    p.fill(ell(0, -302, 72, 13), sand, rim=3)
    p.fill(Shape("M -34,-302 C -34,-336 -18,-346 0,-346 C 18,-346 34,-336 34,-302 Z"), sand)
    p.fill(rrect(-35, -318, 70, 10, 3), pink, shine=False, rim=2, outline=3)
    p = part("Hat/Hat4", "Hat")
    cone = poly([(-28, -302), (28, -302), (0, -378)])
    p.fill(cone, pink, inner=stripes(cone, sun, 16, 7))
    p.fill(ell(0, -380, 9, 9), sun, rim=2)
    p = part("Hat/Hat5", "Hat")
    crown = poly([(-36, -300), (36, -300), (40, -344), (22, -324), (0, -352), (-22, -324), (-40, -344)])
    p.fill(crown, sun, rim=4)
    for x, c in ((-18, "#f27b66"), (0, "#5ab0e8"), (18, "#6cc07a")):
        p.flat(ell(x, -311, 4.5, 4.5), c, outline=2.4)
    p = part("Hat/Hat6", "Hat")
    for x in (-18, 18):
        p.fill(Shape(f"M {x - 11},-308 C {x - 16},-352 {x - 10},-384 {x},-384 C {x + 10},-384 {x + 16},-352 {x + 11},-308 Z"), "#fff8ec")
        p.flat(Shape(f"M {x - 5},-314 C {x - 8},-346 {x - 5},-372 {x},-372 C {x + 5},-372 {x + 8},-346 {x + 5},-314 Z"), pink)
    p.line("M -44,-292 C -40,-324 40,-324 44,-292", width=9, colour=INK)
    p.line("M -44,-292 C -40,-324 40,-324 44,-292", width=5, colour=pink)


def wings():
    p = part("Wing/Wing1", "Wing")
    for sx in (-1, 1):
        up = Shape(f"M {sx * 10},-214 C {sx * 40},-268 {sx * 96},-270 {sx * 92},-222 C {sx * 90},-198 {sx * 50},-192 {sx * 12},-196 Z")
        low = Shape(f"M {sx * 10},-196 C {sx * 44},-196 {sx * 80},-180 {sx * 70},-150 C {sx * 60},-130 {sx * 30},-150 {sx * 10},-186 Z")
        p.fill(up, "#b98bc4")
        p.fill(low, "#f7a6c1")
        p.flat(ell(sx * 64, -234, 9, 9), "#fff8ec", outline=2.4)
    p = part("Wing/Wing2", "Wing")
    for sx in (-1, 1):
        wing = Shape(f"M {sx * 12},-222 C {sx * 50},-270 {sx * 104},-268 {sx * 100},-232 C {sx * 98},-214 {sx * 86},-212 {sx * 84},-204 "
                     f"C {sx * 82},-190 {sx * 68},-188 {sx * 64},-180 C {sx * 58},-166 {sx * 36},-168 {sx * 12},-186 Z")
        p.fill(wing, "#fff8ec", shade="#d4cbc4")
        p.line(f"M {sx * 40},-214 Q {sx * 64},-222 {sx * 84},-232", width=2.2)
        p.line(f"M {sx * 34},-198 Q {sx * 52},-200 {sx * 66},-206", width=2.2)
    p = part("Wing/Wing3", "Wing")
    for sx in (-1, 1):
        p.fill(Shape(f"M {sx * 10},-210 C {sx * 30},-280 {sx * 84},-276 {sx * 76},-232 C {sx * 70},-206 {sx * 40},-200 {sx * 10},-200 Z"),
               "#bfe3f8", shade="#8fc3e3", opacity=0.85)
        p.fill(Shape(f"M {sx * 10},-196 C {sx * 40},-196 {sx * 64},-176 {sx * 54},-158 C {sx * 44},-142 {sx * 24},-160 {sx * 10},-186 Z"),
               "#bfe3f8", shade="#8fc3e3", opacity=0.85)
    p = part("Wing/Wing4", "Wing")
    cape = Shape("M -32,-226 L 32,-226 C 48,-200 56,-140 64,-84 C 44,-76 -44,-76 -64,-84 C -56,-140 -48,-200 -32,-226 Z")
    p.fill(cape, "#f27b66", shade="#ca695b")


# ---------------------------------------------------------------- clothes
SHIRT = Shape("M -29,-229 L -12,-229 Q 0,-217 12,-229 L 29,-229 C 37,-229 40,-224 40,-215 L 37,-136 C 37,-131 33,-129 27,-129 "
              "L -27,-129 C -33,-129 -37,-131 -37,-136 L -40,-215 C -40,-224 -37,-229 -29,-229 Z")
TANK = Shape("M -22,-229 L -13,-229 Q 0,-214 13,-229 L 22,-229 C 24,-220 31,-214 38,-212 L 37,-136 C 37,-131 33,-129 27,-129 "
             "L -27,-129 C -33,-129 -37,-131 -37,-136 L -38,-212 C -31,-214 -24,-220 -22,-229 Z")
SLEEVE_SHORT = rrect(-52, -229, 24, 32, 10)
SLEEVE_UP = rrect(-52, -229, 24, 52, 10)
SLEEVE_LOW = rrect(-51, -192, 22, 38, 9)


def garment(skin, prefix, colour, body=SHIRT, sleeves="short", inner=None, sleeve_inner=None, extra=None, cuff=None):
    p = part(skin, f"{prefix}_Body")
    p.fill(body, colour, inner=inner(body) if inner else None)
    if extra:
        extra(p)
    if sleeves is None:
        return

    def up(q, m):
        s = m(SLEEVE_SHORT if sleeves == "short" else SLEEVE_UP)
        q.fill(s, colour, shine=False, rim=3, inner=sleeve_inner(s) if sleeve_inner else None)

    both(skin, f"{prefix}_ArmL_Up", f"{prefix}_ArmR_Up", up)
    if sleeves == "long":
        def low(q, m):
            s = m(SLEEVE_LOW)
            q.fill(s, colour, shine=False, rim=3, inner=sleeve_inner(s) if sleeve_inner else None)
            if cuff:
                q.fill(m(rrect(-51.5, -162, 23, 9, 4)), cuff, shine=False, rim=1.5, outline=3)
        both(skin, f"{prefix}_ArmL_Low", f"{prefix}_ArmR_Low", low)


def shirts():
    garment("Shirt/Shirt1", "Shirt", WHITE_CLOTH)
    garment("Shirt/Shirt2", "Shirt", "#5ab0e8", inner=lambda s: stripes(s, "#ffffff", 14, 6), sleeve_inner=lambda s: stripes(s, "#ffffff", 14, 6))
    garment("Shirt/Shirt3", "Shirt", "#f7a6c1", inner=lambda s: dots(s, "#ffffff", 13, 3.2), sleeve_inner=lambda s: dots(s, "#ffffff", 13, 3.2))
    garment("Shirt/Shirt4", "Shirt", "#6cc07a", sleeves="long", cuff="#629f6b")

    def star(p):
        p.flat(star_d(0, -182, 16), "#ffc94a", outline=2.6)
    garment("Shirt/Shirt5", "Shirt", "#8e5a9b", extra=star)
    garment("Shirt/Shirt6", "Shirt", "#f27b66", body=TANK, sleeves=None)

    def hoodie(p):
        p.line("M -12,-226 L -10,-200", width=2.4)
        p.line("M 12,-226 L 10,-200", width=2.4)
        p.fill(rrect(-20, -170, 40, 22, 6), "#d4a645", shine=False, rim=2, outline=3)
    garment("Shirt/Shirt7", "Shirt", "#ffc94a", sleeves="long", extra=hoodie, cuff="#d4a645")

    def sailor(p):
        p.fill(Shape("M -30,-228 L -11,-228 L 0,-200 L 11,-228 L 30,-228 L 26,-206 L 8,-196 L 0,-186 L -8,-196 L -26,-206 Z"), "#5ab0e8",
               shine=False, rim=2, outline=3)
        p.fill(Shape("M -6,-196 L 6,-196 L 9,-184 L 0,-188 L -9,-184 Z"), "#f27b66", shine=False, rim=1, outline=2.4)
    garment("Shirt/Shirt8", "Shirt", "#fff8ec", extra=sailor)


JACKET_L = Shape("M -32,-232 L -12,-232 L -7,-202 L -7,-122 L -37,-122 C -41,-122 -43,-125 -43,-130 L -44,-216 "
                 "C -44,-227 -40,-232 -32,-232 Z")
JACKET_UP = rrect(-54, -232, 28, 54, 11)
JACKET_LOW = rrect(-53, -192, 26, 40, 10)


def jackets():
    styles = {
        "Jacket/Jacket1": ("#b98bc4", None, None),
        "Jacket/Jacket2": ("#5493c1", "#3f78a3", None),
        "Jacket/Jacket3": ("#ffc94a", None, "long"),
        "Jacket/Jacket4": ("#4a5a8c", None, None),
        "Jacket/Jacket5": ("#f27b66", None, "varsity"),
    }
    for skin, (colour, seams, kind) in styles.items():
        p = part(skin, "Jacket_Body")
        for m in (lambda s: s, lambda s: s.mirrored()):
            panel = JACKET_L
            if kind == "long":
                panel = Shape(JACKET_L.d.replace("-122", "-100").replace("-125", "-103").replace("-130", "-108"))
            p.fill(m(panel), colour)
            p.line(m(Shape("M -12,-232 L -20,-212 L -8,-204")).d, width=2.4)
            if seams:
                p.line(m(Shape("M -34,-190 L -12,-190")).d, width=2.2, colour=seams)
            for y in (-190, -160):
                p.flat(m(ell(-12, y, 2.6, 2.6)), "#fff8ec", outline=1.8)
        sleeve = "#fff8ec" if kind == "varsity" else colour

        def up(q, m, c=sleeve):
            q.fill(m(JACKET_UP), c, shine=False, rim=3)

        def low(q, m, c=sleeve, base=colour):
            q.fill(m(JACKET_LOW), c, shine=False, rim=3)
            q.fill(m(rrect(-53.5, -162, 27, 9, 4)), base if c != base else mix(base), shine=False, rim=1.5, outline=3)
        both(skin, "Jacket_ArmL_Up", "Jacket_ArmR_Up", up)
        both(skin, "Jacket_ArmL_Low", "Jacket_ArmR_Low", low)


SKIRT = Shape("M -34,-143 L 34,-143 L 46,-94 C 47,-90 44,-87 40,-87 L -40,-87 C -44,-87 -47,-90 -46,-94 Z")
SHORTS = Shape("M -35,-143 L 35,-143 L 36,-116 C 36,-112 32,-110 28,-110 L -28,-110 C -32,-110 -36,-112 -36,-116 Z")
LEG_SHORT = rrect(-31.5, -126, 31, 36, 7)
LEG_UP = rrect(-31.5, -128, 31, 64, 7)
LEG_LOW = rrect(-29.5, -78, 28, 66, 6)


def legs(skin, prefix, colour, full, inner=None):
    def up(q, m):
        s = m(LEG_UP if full else LEG_SHORT)
        q.fill(s, colour, shine=False, rim=3, inner=inner(s) if inner else None)
    both(skin, f"{prefix}_ThighL", f"{prefix}_ThighR", up)
    if full:
        def low(q, m):
            s = m(LEG_LOW)
            q.fill(s, colour, shine=False, rim=3, inner=inner(s) if inner else None)
        both(skin, f"{prefix}_ShinL", f"{prefix}_ShinR", low)


def skirts():
    p = part("Skirt/Skirt1", "Skirt_Body")
    p.fill(SKIRT, "#5ab0e8")
    p.line("M -33,-135 L 33,-135", width=2.2)  # the waistband
    p = part("Skirt/Skirt2", "Skirt_Body")
    p.fill(SKIRT, "#8e5a9b")
    for x in (-24, -12, 0, 12, 24):
        p.line(f"M {x * 0.8},-134 L {x * 1.3},-90", width=2.2)
    p = part("Skirt/Skirt3", "Skirt_Body")
    tutu = Shape("M -30,-143 L 30,-143 C 44,-130 56,-112 52,-104 C 46,-98 40,-106 34,-100 C 28,-96 22,-104 12,-100 C 4,-96 -4,-96 -12,-100 "
                 "C -22,-104 -28,-96 -34,-100 C -40,-106 -46,-98 -52,-104 C -56,-112 -44,-130 -30,-143 Z")
    p.fill(tutu, "#f7a6c1", inner=dots(tutu, "#fff8ec", 10, 1.6))
    p = part("Skirt/Skirt4", "Skirt_Body")
    p.fill(SHORTS, "#6cc07a")
    legs("Skirt/Skirt4", "Skirt", "#6cc07a", False)
    p = part("Skirt/Skirt5", "Skirt_Body")
    p.fill(SHORTS, "#c98a55")
    legs("Skirt/Skirt5", "Skirt", "#c98a55", True)
    p = part("Skirt/Skirt6", "Skirt_Body")
    p.fill(SHORTS, "#5493c1")
    p.line("M -10,-138 Q -18,-128 -26,-130", width=2.2, colour="#fff8ec")
    legs("Skirt/Skirt6", "Skirt", "#5493c1", True)
    p = part("Skirt/Skirt7", "Skirt_Body")
    p.fill(SKIRT, "#f27b66", inner=dots(SKIRT, "#fff8ec", 13, 3))
    p = part("Skirt/Skirt8", "Skirt_Body")
    p.fill(SHORTS, "#3fb8af")
    legs("Skirt/Skirt8", "Skirt", "#3fb8af", True, inner=lambda s: stripes(s, "#ffffff", 10, 2.5, vertical=True, opacity=0.3))


def jumpsuits():
    denim = "#5493c1"
    # 1 dungarees over a white tee
    p = part("Jumpsuit/Jumpsuit1", "Jumpsuit_Body")
    p.fill(SHIRT, "#fff8ec")
    bib = Shape("M -20,-198 L 20,-198 L 22,-126 L -22,-126 Z")
    p.fill(bib, denim, shine=False)
    for sx in (-1, 1):
        p.line(f"M {sx * 16},-198 L {sx * 26},-228", width=7, colour=INK)
        p.line(f"M {sx * 16},-198 L {sx * 26},-228", width=4, colour=denim)
        p.flat(ell(sx * 15, -194, 2.6, 2.6), "#ffc94a", outline=1.8)
    p.fill(rrect(-10, -182, 20, 14, 3), mix(denim), shine=False, rim=1, outline=2.4)
    part("Jumpsuit/Jumpsuit1", "Jumpsuit_Hip").fill(SHORTS, denim)
    legs("Jumpsuit/Jumpsuit1", "Jumpsuit", denim, False)
    both("Jumpsuit/Jumpsuit1", "Jumpsuit_ArmL_Up", "Jumpsuit_ArmR_Up", lambda q, m: q.fill(m(SLEEVE_SHORT), "#fff8ec", shine=False, rim=3))
    # 2 a dress
    p = part("Jumpsuit/Jumpsuit2", "Jumpsuit_Body")
    p.fill(Shape(SHIRT.d), "#f27b66")
    p.line("M -30,-140 L 30,-140", width=2.4)
    dress = Shape("M -35,-145 L 35,-145 L 50,-88 C 51,-83 47,-80 42,-80 L -42,-80 C -47,-80 -51,-83 -50,-88 Z")
    part("Jumpsuit/Jumpsuit2", "Jumpsuit_Hip").fill(dress, "#f27b66", inner=stripes(dress, "#fff8ec", 16, 3))
    both("Jumpsuit/Jumpsuit2", "Jumpsuit_ArmL_Up", "Jumpsuit_ArmR_Up",
         lambda q, m: q.fill(m(ell(-41, -218, 15, 13)), "#f27b66", shine=False, rim=3))
    # 3 star pyjamas
    pj = "#5ab0e8"

    def pjstars(s):
        x0, y0, x1, y1 = s.box
        out = []
        y, row = y0 + 12, 0
        while y < y1:
            x = x0 + 10 + (10 if row % 2 else 0)
            while x < x1:
                out.append(f'<path d="{star_d(x, y, 4).d}" fill="#ffc94a"/>')
                x += 22
            y += 20
            row += 1
        return "".join(out)
    p = part("Jumpsuit/Jumpsuit3", "Jumpsuit_Body")
    p.fill(SHIRT, pj, inner=pjstars(SHIRT))
    part("Jumpsuit/Jumpsuit3", "Jumpsuit_Hip").fill(SHORTS, pj, inner=pjstars(SHORTS))
    legs("Jumpsuit/Jumpsuit3", "Jumpsuit", pj, True, inner=pjstars)
    both("Jumpsuit/Jumpsuit3", "Jumpsuit_ArmL_Up", "Jumpsuit_ArmR_Up", lambda q, m: q.fill(m(SLEEVE_UP), pj, shine=False, rim=3, inner=pjstars(m(SLEEVE_UP))))
    both("Jumpsuit/Jumpsuit3", "Jumpsuit_ArmL_Low", "Jumpsuit_ArmR_Low", lambda q, m: q.fill(m(SLEEVE_LOW), pj, shine=False, rim=3, inner=pjstars(m(SLEEVE_LOW))))
    # 4 a tracksuit with side stripes
    tr = "#3fb8af"
    p = part("Jumpsuit/Jumpsuit4", "Jumpsuit_Body")
    p.fill(SHIRT, tr)
    p.line("M 0,-222 L 0,-132", width=2.4)
    part("Jumpsuit/Jumpsuit4", "Jumpsuit_Hip").fill(SHORTS, tr)

    def side(s):
        x0, y0, x1, y1 = s.box
        return f'<rect x="{fmt(x0 + 2)}" y="{fmt(y0)}" width="4" height="{fmt(y1 - y0)}" fill="#ffffff"/>'
    legs("Jumpsuit/Jumpsuit4", "Jumpsuit", tr, True, inner=side)
    both("Jumpsuit/Jumpsuit4", "Jumpsuit_ArmL_Up", "Jumpsuit_ArmR_Up", lambda q, m: q.fill(m(SLEEVE_UP), tr, shine=False, rim=3, inner=side(m(SLEEVE_UP))))
    both("Jumpsuit/Jumpsuit4", "Jumpsuit_ArmL_Low", "Jumpsuit_ArmR_Low", lambda q, m: q.fill(m(SLEEVE_LOW), tr, shine=False, rim=3, inner=side(m(SLEEVE_LOW))))


def shoes():
    base = Shape("M -36,-4 C -36,-16 -28,-21 -19,-21 C -10,-21 -4,-15 -4,-8 L -4,-1 C -4,3 -7,4 -11,4 L -32,4 C -35,4 -36,2 -36,-4 Z")
    styles = {
        "Shoe/Shoe1": ("#ffffff", "#5ab0e8", None),
        "Shoe/Shoe2": ("#aa754e", "#7a4a32", "boot"),
        "Shoe/Shoe3": ("#c98a55", None, "sandal"),
        "Shoe/Shoe4": ("#c85a4b", "#3d2b35", "strap"),
        "Shoe/Shoe5": ("#ffc94a", "#d4a645", "rain"),
        "Shoe/Shoe6": ("#f7a6c1", "#fff8ec", "fluffy"),
    }
    for skin, (colour, accent, kind) in styles.items():
        def draw(p, m, colour=colour, accent=accent, kind=kind):
            if kind in ("boot", "rain"):
                top = -46 if kind == "rain" else -36
                p.fill(m(rrect(-31, top, 25, -top - 6, 5)), colour, shine=False, rim=3)
            if kind == "sandal":
                p.fill(m(rrect(-36, -2, 32, 6, 3)), colour, shine=False, rim=1.5, outline=3)
                p.line(m(Shape("M -28,-10 L -10,-14")).d, width=5, colour=INK)
                p.line(m(Shape("M -28,-10 L -10,-14")).d, width=3, colour=colour)
                return
            p.fill(m(base), colour, rim=3)
            if accent and kind is None:
                p.fill(m(rrect(-37, -3, 33, 7, 3)), accent, shine=False, rim=1, outline=3)
                p.line(m(Shape("M -22,-16 L -14,-12")).d, width=2.2)
            elif kind == "strap":
                p.line(m(Shape("M -26,-16 L -10,-16")).d, width=3.6, colour=accent)
            elif kind == "fluffy":
                p.fill(m(ell(-22, -15, 11, 6)), accent, shine=False, rim=1.5, outline=3)
            elif kind == "boot":
                p.fill(m(rrect(-37, -2, 33, 6, 3)), accent, shine=False, rim=1, outline=3)
        both(skin, "Shoe_L", "Shoe_R", draw)


def collars():
    p = part("Collar/Collar1", "Collar")
    for sx in (-1, 1):
        p.fill(poly([(0, -224), (sx * 16, -232), (sx * 16, -214)]), "#f27b66", shine=False, rim=2, outline=3)
    p.fill(ell(0, -223, 5, 5), "#ca695b", shine=False, rim=1, outline=3)
    p = part("Collar/Collar2", "Collar")
    for sx in (-1, 1):
        p.fill(Shape(f"M 0,-229 C {sx * 10},-232 {sx * 24},-232 {sx * 26},-224 C {sx * 26},-214 {sx * 12},-212 0,-220 Z"), "#fff8ec",
               shine=False, rim=2, outline=3)
    p = part("Collar/Collar3", "Collar")
    scarf = rrect(-26, -236, 52, 16, 7)
    p.fill(Shape("M 8,-226 L 22,-226 L 24,-178 L 10,-178 Z"), "#6cc07a", shine=False, rim=2,
           inner=stripes(Shape("M 8,-226 L 24,-178"), "#fff8ec", 14, 4))
    p.fill(scarf, "#6cc07a", inner=stripes(scarf, "#fff8ec", 14, 4, vertical=True), shine=False)
    p = part("Collar/Collar4", "Collar")
    import math
    for i in range(9):
        a = math.pi * (0.15 + 0.7 * i / 8)
        p.flat(ell(-math.cos(a) * 20, -226 + math.sin(a) * 12, 2.6, 2.6), "#fff8ec", outline=1.6)
    p.flat(star_d(0, -207, 6), "#ffc94a", outline=2.0)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "skeletons", "character", "skins"))
    args = ap.parse_args()
    for make in (body, eyes, brows, mouths, cheeks, hair_front, hair_back, hats, wings, shirts, jackets, skirts, jumpsuits, shoes, collars):
        make()
    out = os.path.normpath(args.out)
    if os.path.isdir(out):
        shutil.rmtree(out)
    count = 0
    for skin, parts in SKINS.items():
        folder = os.path.join(out, *skin.split("/"))
        os.makedirs(folder, exist_ok=True)
        for slot, p in parts.items():
            with open(os.path.join(folder, slot + ".svg"), "w") as f:
                f.write(p.svg())
            count += 1
    print(f"wrote {count} parts of {len(SKINS)} skins to {out}")


if __name__ == "__main__":
    main()
