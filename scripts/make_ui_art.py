#!/usr/bin/env python3
"""Draws the interface's icons and panel sprites into assets/ui/ as PNG files.

Everything is made of a few shapes (discs, rings, rounded boxes, strokes) filled by
coverage with 4x4 supersampling, so edges are smooth at any size the UI scales them
to. Only the standard library is used: the PNG writer is zlib plus the chunk format.

    scripts/make_ui_art.py            # rewrites every file under assets/ui/
"""

import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui")
SS = 4  # samples per pixel side


def hex_colour(h, a=255):
    h = h.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


def shade(c, f):
    """Darker (f < 1) or lighter (f > 1) copy of a colour."""
    if f < 1:
        return tuple(int(v * f) for v in c[:3]) + (c[3],)
    return tuple(int(v + (255 - v) * (f - 1)) for v in c[:3]) + (c[3],)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]  # premultiplied

    def fill(self, inside, colour):
        """inside(x, y) -> bool in pixel units (y down); coverage by supersampling."""
        r, g, b, a = (v / 255.0 for v in colour)
        step = 1.0 / SS
        for y in range(self.h):
            for x in range(self.w):
                n = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            n += 1
                if n == 0:
                    continue
                cov = a * n / (SS * SS)
                p = self.px[y * self.w + x]
                k = 1.0 - cov
                p[0] = r * cov + p[0] * k
                p[1] = g * cov + p[1] * k
                p[2] = b * cov + p[2] * k
                p[3] = cov + p[3] * k

    def save(self, name):
        rows = []
        for y in range(self.h):
            row = bytearray([0])
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                if a > 0:
                    r, g, b = r / a, g / a, b / a
                row += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in (r, g, b, a))
            rows.append(bytes(row))
        raw = b"".join(rows)

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        path = os.path.join(ROOT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


# ---------------------------------------------------------------- shapes (y down)

def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def rounded_box(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return inside


def segment(ax, ay, bx, by, width):
    def inside(x, y):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        px, py = ax + t * vx - x, ay + t * vy - y
        return px * px + py * py <= (width / 2) ** 2
    return inside


def polygon(points):
    def inside(x, y):
        c = False
        n = len(points)
        for i in range(n):
            x1, y1 = points[i]
            x2, y2 = points[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                c = not c
        return c
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


# ---------------------------------------------------------------- panels

def panels():
    # Nine-slice sprites: 128 px with 48 px corners (the sprite assets give the border).
    c = Canvas(128, 128)
    c.fill(rounded_box(0, 0, 128, 128, 44), (255, 255, 255, 255))
    c.save("panel/Rounded.png")

    c = Canvas(128, 128)
    c.fill(minus(rounded_box(0, 0, 128, 128, 44), rounded_box(10, 10, 118, 118, 36)), (255, 255, 255, 255))
    c.save("panel/RoundedOutline.png")

    # A soft drop shadow / glow: rounded box whose alpha falls off outward.
    c = Canvas(128, 128)
    for i in range(12):
        inset = i * 2
        c.fill(rounded_box(inset, inset, 128 - inset, 128 - inset, max(8, 48 - inset)), (255, 255, 255, 22))
    c.save("panel/Shadow.png")

    # Bars (timer fill, progress): a small radius, so a thin bar keeps round ends.
    c = Canvas(64, 64)
    c.fill(rounded_box(0, 0, 64, 64, 26), (255, 255, 255, 255))
    c.save("panel/Bar.png")

    c = Canvas(128, 128)
    c.fill(disc(64, 64, 63), (255, 255, 255, 255))
    c.save("panel/Circle.png")

    # Radial glow behind a results title.
    c = Canvas(256, 256)
    for i in range(24):
        c.fill(disc(128, 128, 128 - i * 5), (255, 255, 255, 12))
    c.save("panel/Glow.png")

    # Light rays behind the win panel.
    c = Canvas(256, 256)
    rays = []
    for k in range(12):
        a0 = k * math.pi / 6
        a1 = a0 + math.pi / 14
        rays.append(polygon([(128, 128), (128 + 180 * math.cos(a0), 128 + 180 * math.sin(a0)),
                             (128 + 180 * math.cos(a1), 128 + 180 * math.sin(a1))]))
    c.fill(lambda x, y: union(*rays)(x, y) and (x - 128) ** 2 + (y - 128) ** 2 <= 127 ** 2, (255, 255, 255, 70))
    c.save("panel/Rays.png")


# ---------------------------------------------------------------- icons

def coin():
    c = Canvas(128, 128)
    gold = hex_colour("#FFC93C")
    c.fill(disc(64, 68, 58), hex_colour("#C98A0B"))      # rim shadow
    c.fill(disc(64, 62, 58), hex_colour("#E9A416"))      # rim
    c.fill(disc(64, 62, 46), gold)                        # face
    c.fill(ring(64, 62, 40, 44), hex_colour("#E9A416"))   # inner ring
    # A star on the face.
    pts = []
    for k in range(10):
        r = 26 if k % 2 == 0 else 11
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((64 + r * math.cos(a), 62 + r * math.sin(a)))
    c.fill(polygon(pts), hex_colour("#FFF3C4"))
    c.fill(ellipse(44, 40, 10, 6), (255, 255, 255, 110))  # shine
    c.save("icons/Coin.png")


def tick():
    c = Canvas(128, 128)
    c.fill(disc(64, 68, 58), hex_colour("#1E9E4A"))
    c.fill(disc(64, 62, 58), hex_colour("#35C464"))
    c.fill(union(segment(36, 64, 56, 84, 16), segment(56, 84, 94, 42, 16)), (255, 255, 255, 255))
    c.save("icons/Tick.png")


def timer():
    c = Canvas(128, 128)
    c.fill(rounded_box(54, 4, 74, 20, 4), (255, 255, 255, 255))          # button
    c.fill(segment(94, 26, 104, 36, 10), (255, 255, 255, 255))           # side knob
    c.fill(disc(64, 72, 52), (255, 255, 255, 255))
    c.fill(disc(64, 72, 40), hex_colour("#2B3A67"))
    c.fill(union(segment(64, 72, 64, 44, 9), segment(64, 72, 82, 82, 9)), (255, 255, 255, 255))
    c.fill(disc(64, 72, 7), hex_colour("#FFD23F"))
    c.save("icons/Timer.png")


def keyboard_icons():
    # The shift key: an outlined arrow while caps is off, a filled one while on.
    arrow = polygon([(64, 14), (114, 66), (84, 66), (84, 112), (44, 112), (44, 66), (14, 66)])
    inner = polygon([(64, 32), (94, 58), (74, 58), (74, 102), (54, 102), (54, 58), (34, 58)])
    c = Canvas(128, 128)
    c.fill(minus(arrow, inner), (255, 255, 255, 255))
    c.save("icons/ShiftOff.png")
    c = Canvas(128, 128)
    c.fill(arrow, (255, 255, 255, 255))
    c.save("icons/ShiftOn.png")
    # Backspace: a tag pointing left with a cross cut out of it.
    c = Canvas(128, 128)
    tag = polygon([(8, 64), (42, 24), (120, 24), (120, 104), (42, 104)])
    cross = union(segment(60, 46, 96, 82, 12), segment(96, 46, 60, 82, 12))
    c.fill(minus(tag, cross), (255, 255, 255, 255))
    c.save("icons/Backspace.png")


def lock():
    c = Canvas(128, 128)
    c.fill(minus(rounded_box(30, 10, 98, 78, 34), rounded_box(44, 24, 84, 78, 20)), hex_colour("#DDE3EE"))
    c.fill(rounded_box(20, 56, 108, 120, 14), hex_colour("#DDE3EE"))
    c.fill(disc(64, 84, 10), hex_colour("#4A5470"))
    c.fill(rounded_box(59, 84, 69, 106, 4), hex_colour("#4A5470"))
    c.save("icons/Lock.png")


def character(name, body, head, feature):
    c = Canvas(128, 128)
    b, h = hex_colour(body), hex_colour(head)
    outline = shade(b, 0.55)
    eye = hex_colour("#2A2A2A")
    if feature == "monkey":
        c.fill(union(disc(22, 60, 20), disc(106, 60, 20)), outline)      # ears
        c.fill(union(disc(22, 60, 15), disc(106, 60, 15)), h)
        c.fill(disc(64, 64, 48), outline)
        c.fill(disc(64, 64, 43), b)
        c.fill(union(ellipse(64, 78, 30, 24), disc(50, 54, 17), disc(78, 54, 17)), h)
        c.fill(union(disc(52, 56, 6), disc(76, 56, 6)), eye)
        c.fill(segment(56, 86, 72, 86, 5), shade(b, 0.6))
    elif feature == "gorilla":
        c.fill(disc(64, 66, 50), outline)
        c.fill(disc(64, 66, 45), b)
        c.fill(ellipse(64, 46, 34, 14), shade(b, 0.8))                    # brow
        c.fill(ellipse(64, 82, 30, 22), h)
        c.fill(union(disc(50, 56, 6), disc(78, 56, 6)), eye)
        c.fill(union(ellipse(56, 78, 4, 3), ellipse(72, 78, 4, 3)), shade(b, 0.5))
        c.fill(segment(54, 92, 74, 92, 5), shade(b, 0.5))
    elif feature == "flamingo":
        c.fill(disc(64, 58, 44), outline)
        c.fill(disc(64, 58, 39), h)
        c.fill(polygon([(84, 62), (122, 70), (112, 92), (86, 80)]), outline)   # beak
        c.fill(polygon([(88, 66), (116, 72), (108, 86), (90, 78)]), hex_colour("#FFF1E0"))
        c.fill(polygon([(106, 78), (114, 76), (108, 88)]), hex_colour("#2A2A2A"))
        c.fill(disc(70, 50, 7), eye)
        c.fill(disc(72, 48, 2.5), (255, 255, 255, 255))
        c.fill(ellipse(48, 70, 10, 6), shade(h, 1.3))
    elif feature == "turtle":
        c.fill(ellipse(64, 88, 54, 30), shade(b, 0.55))                  # shell
        c.fill(ellipse(64, 88, 48, 25), b)
        c.fill(union(polygon([(64, 70), (78, 80), (72, 98), (56, 98), (50, 80)])), shade(b, 0.8))
        c.fill(disc(64, 46, 32), outline)
        c.fill(disc(64, 46, 28), h)
        c.fill(union(disc(53, 42, 6), disc(75, 42, 6)), eye)
        c.fill(segment(54, 58, 74, 58, 4), shade(h, 0.6))
    else:  # villager
        c.fill(disc(64, 68, 44), shade(h, 0.6))
        c.fill(disc(64, 68, 40), h)
        c.fill(rounded_box(20, 26, 108, 52, 12), shade(hex_colour("#E94F37"), 0.6))   # cap
        c.fill(rounded_box(24, 20, 104, 48, 12), hex_colour("#E94F37"))
        c.fill(rounded_box(60, 40, 118, 52, 6), hex_colour("#C43A26"))                  # peak
        c.fill(union(disc(50, 70, 6), disc(78, 70, 6)), eye)
        c.fill(segment(52, 88, 76, 88, 5), shade(h, 0.5))
        c.fill(union(ellipse(40, 82, 7, 5), ellipse(88, 82, 7, 5)), hex_colour("#F29C8C", 160))
        _ = b
    c.save("icons/" + name + ".png")

def upgrade_icons():
    # Speed: a lightning bolt on an orange disc.
    c = Canvas(128, 128)
    c.fill(disc(64, 68, 58), hex_colour("#C2410C"))
    c.fill(disc(64, 62, 58), hex_colour("#F97316"))
    bolt = polygon([(74, 10), (34, 70), (60, 70), (50, 116), (94, 52), (67, 52), (82, 10)])
    c.fill(bolt, hex_colour("#FFF3C4"))
    c.fill(ellipse(42, 36, 10, 6), (255, 255, 255, 90))
    c.save("icons/UpgradeSpeed.png")
    # Time: a clock face with a plus badge on a blue disc.
    c = Canvas(128, 128)
    c.fill(disc(64, 68, 58), hex_colour("#1D4ED8"))
    c.fill(disc(64, 62, 58), hex_colour("#3B82F6"))
    c.fill(disc(58, 66, 38), (255, 255, 255, 255))
    c.fill(disc(58, 66, 30), hex_colour("#1E3A8A"))
    c.fill(union(segment(58, 66, 58, 44, 7), segment(58, 66, 74, 74, 7)), (255, 255, 255, 255))
    c.fill(disc(94, 34, 20), hex_colour("#22C55E"))
    c.fill(union(segment(94, 24, 94, 44, 7), segment(84, 34, 104, 34, 7)), (255, 255, 255, 255))
    c.save("icons/UpgradeTime.png")


def app_icon():
    """The window's and the desktop menu's icon: a crowd on its island, seen from above."""
    c = Canvas(256, 256)
    c.fill(rounded_box(8, 8, 248, 248, 56), hex_colour("#2E86DE"))              # sea
    c.fill(ellipse(128, 150, 104, 78), hex_colour("#F6D68B"))                    # beach
    c.fill(ellipse(128, 142, 92, 66), hex_colour("#5CCB5F"))                     # grass
    # The crowd in rings round its leader, each figure a head with a shadow.
    figures = [(128, 132, 17, "#E94F37")]
    for k in range(6):
        a = k * math.pi / 3
        figures.append((128 + 40 * math.cos(a), 136 + 30 * math.sin(a), 12, "#3A7BD5"))
    for k in range(9):
        a = math.pi / 9 + k * 2 * math.pi / 9
        figures.append((128 + 70 * math.cos(a), 140 + 48 * math.sin(a), 10, "#3A7BD5"))
    for x, y, r, colour in figures:
        c.fill(ellipse(x + 3, y + r * 0.9, r * 0.9, r * 0.45), (0, 0, 0, 60))
        c.fill(disc(x, y, r), shade(hex_colour(colour), 0.6))
        c.fill(disc(x, y - 1, r - 2.5), hex_colour(colour))
    c.fill(polygon([(128, 96), (140, 114), (116, 114)]), hex_colour("#FFD23F"))  # the leader's marker
    c.fill(ellipse(84, 46, 34, 14), (255, 255, 255, 200))                      # a cloud
    c.fill(ellipse(108, 40, 22, 14), (255, 255, 255, 200))
    c.save("icons/AppIcon.png")


def main():
    app_icon()
    panels()
    coin()
    tick()
    timer()
    keyboard_icons()
    lock()
    upgrade_icons()
    character("Monkey", "#8B5A2B", "#D9A066", "monkey")
    character("Gorilla", "#FFC107", "#FFE082", "gorilla")
    character("Flamingo", "#FF7BAC", "#FF9EC4", "flamingo")
    character("Turtle", "#4CAF50", "#9CCC65", "turtle")
    character("Villager", "#3A7BD5", "#F2C9A0", "villager")


if __name__ == "__main__":
    main()
