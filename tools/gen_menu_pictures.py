#!/usr/bin/env python3
"""Draws the pictures of the main menu and level selection into
content/pictures: button and panel shapes (white, so an Image's colour tints
them), the lock overlays, the selection frames, the icons and the landscape
backdrop.

Every shape is a signed distance field, so edges are smooth at any size
without a drawing library: only the standard library is needed.

    tools/gen_menu_pictures.py [content/pictures]
"""
import math
import struct
import sys
import zlib
from pathlib import Path


# ---- PNG ---------------------------------------------------------------------

def write_png(path, width, height, pixels):
    """pixels: rows from the top of (r, g, b, a) floats 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((to_byte(r), to_byte(g), to_byte(b), to_byte(a)))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    Path(path).write_bytes(png)


def to_byte(v):
    return max(0, min(255, int(round(v * 255))))


# ---- distance fields (negative inside, in pixels) -----------------------------

def sd_circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def sd_round_rect(x, y, cx, cy, hw, hh, r):
    qx = abs(x - cx) - hw + r
    qy = abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def sd_segment(x, y, ax, ay, bx, by, r):
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    h = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * h, py - dy * h) - r


def sd_polygon(x, y, pts):
    d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
    s = 1.0
    j = len(pts) - 1
    for i in range(len(pts)):
        ex, ey = pts[j][0] - pts[i][0], pts[j][1] - pts[i][1]
        wx, wy = x - pts[i][0], y - pts[i][1]
        h = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        bx, by = wx - ex * h, wy - ey * h
        d = min(d, bx * bx + by * by)
        c1 = y >= pts[i][1]
        c2 = y < pts[j][1]
        c3 = ex * wy > ey * wx
        if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
            s = -s
        j = i
    return s * math.sqrt(d)


def coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


# ---- canvas --------------------------------------------------------------------

class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * w for _ in range(h)]

    def paint(self, sdf, colour, box=None):
        """Paints colour (r, g, b, a) or colour(x, y) where sdf(x, y) < 0."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, y0), min(self.h, y1)):
            row = self.px[y]
            for x in range(max(0, x0), min(self.w, x1)):
                cx, cy = x + 0.5, y + 0.5
                cov = coverage(sdf(cx, cy))
                if cov <= 0:
                    continue
                c = colour(cx, cy) if callable(colour) else colour
                row[x] = over(row[x], c, cov)

    def save(self, path):
        write_png(path, self.w, self.h, self.px)


def over(dst, src, cov):
    sa = src[3] * cov
    da = dst[3] * (1 - sa)
    a = sa + da
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((src[i] * sa + dst[i] * da) / a for i in range(3)) + (a,)


def grey(v, a=1.0):
    return (v, v, v, a)


def hex_colour(h, a=1.0):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)) + (a,)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


# ---- shapes of the UI ------------------------------------------------------------

def raised(w, h, r, depth):
    """A white raised shape: a darker base with a lit face above it."""
    p = Picture(w, h)
    cx, hw = w / 2, w / 2 - 1
    p.paint(lambda x, y: sd_round_rect(x, y, cx, h / 2, hw, h / 2 - 1, r), grey(0.62))
    face_h = (h - 2 - depth) / 2
    face_cy = 1 + face_h
    p.paint(lambda x, y: sd_round_rect(x, y, cx, face_cy, hw, face_h, r),
            lambda x, y: grey(1.0 - 0.14 * (y / h)))
    # A soft shine across the top of the face.
    p.paint(lambda x, y: sd_round_rect(x, y, cx, 1 + face_h * 0.45, hw - r * 0.5,
                                       face_h * 0.35, r * 0.6), grey(1.0, 0.25))
    return p


def round_raised(size, depth):
    p = Picture(size, size)
    c = size / 2
    p.paint(lambda x, y: sd_circle(x, y, c, c, c - 1), grey(0.62))
    p.paint(lambda x, y: sd_circle(x, y, c, c - depth / 2, c - 1 - depth / 2),
            lambda x, y: grey(1.0 - 0.14 * (y / size)))
    return p


def panel(w, h, r, border):
    p = Picture(w, h)
    p.paint(lambda x, y: sd_round_rect(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, r), grey(0.55))
    p.paint(lambda x, y: sd_round_rect(x, y, w / 2, h / 2, w / 2 - 1 - border,
                                       h / 2 - 1 - border, r - border), grey(1.0))
    return p


def padlock(p, cx, cy, s, body, shackle):
    """A padlock of height about 2 * s centred at (cx, cy)."""
    bw, bh = 0.78 * s, 0.6 * s
    by = cy + 0.32 * s
    ring_r, ring_t = 0.48 * s, 0.17 * s
    ring_cy = by - bh + 0.02 * s

    def ring(x, y):
        d = abs(sd_circle(x, y, cx, ring_cy, ring_r)) - ring_t / 2
        legs = min(sd_segment(x, y, cx - ring_r, ring_cy, cx - ring_r, by, ring_t / 2),
                   sd_segment(x, y, cx + ring_r, ring_cy, cx + ring_r, by, ring_t / 2))
        top = max(d, y - ring_cy)  # the upper half of the ring only
        return min(top, legs)

    p.paint(lambda x, y: ring(x + 0.04 * s, y + 0.05 * s), (0, 0, 0, 0.35))
    p.paint(ring, shackle)
    p.paint(lambda x, y: sd_round_rect(x, y, cx + 0.05 * s, by + 0.06 * s, bw, bh, 0.18 * s),
            (0, 0, 0, 0.35))
    p.paint(lambda x, y: sd_round_rect(x, y, cx, by, bw, bh, 0.18 * s),
            lambda x, y: mix(body, grey(0.0), 0.25 * (y - (by - bh)) / (2 * bh)))

    def keyhole(x, y):
        return min(sd_circle(x, y, cx, by - 0.12 * s, 0.15 * s),
                   sd_polygon(x, y, [(cx - 0.08 * s, by), (cx + 0.08 * s, by),
                                     (cx + 0.12 * s, by + 0.35 * s),
                                     (cx - 0.12 * s, by + 0.35 * s)]))

    p.paint(keyhole, hex_colour("#3a2a10"))


def lock_overlay(w, h, r, lock_size, lock_y, shade):
    """A darkened cover of a whole button with a padlock at height lock_y."""
    p = Picture(w, h)
    p.paint(lambda x, y: sd_round_rect(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, r),
            (0.05, 0.07, 0.1, shade))
    padlock(p, w / 2, lock_y, lock_size, hex_colour("#f4c542"), hex_colour("#d9dde3"))
    return p


def select_frame(w, h, r, thickness):
    p = Picture(w, h)
    gold = hex_colour("#ffd83a")
    for glow in range(4, 0, -1):
        p.paint(lambda x, y, g=glow: abs(sd_round_rect(x, y, w / 2, h / 2, w / 2 - 1 - thickness
                                                       / 2 - 4, h / 2 - 1 - thickness / 2 - 4, r))
                - thickness / 2 - g * 1.5, (1.0, 0.95, 0.5, 0.12))
    p.paint(lambda x, y: abs(sd_round_rect(x, y, w / 2, h / 2, w / 2 - 1 - thickness / 2 - 4,
                                           h / 2 - 1 - thickness / 2 - 4, r)) - thickness / 2,
            gold)
    return p


# ---- icons (white, 96 x 96) --------------------------------------------------------

S = 96
WHITE = grey(1.0)


def icon(draw):
    p = Picture(S, S)
    draw(p)
    return p


def gear(p):
    c = S / 2

    def sdf(x, y):
        a = math.atan2(y - c, x - c)
        tooth = 0.5 + 0.5 * math.cos(8 * a)
        outer = 30 + 8 * max(0.0, min(1.0, (tooth - 0.35) * 3))
        return max(math.hypot(x - c, y - c) - outer, -(math.hypot(x - c, y - c) - 13))

    p.paint(sdf, WHITE)


def speaker(p, waves):
    body = [(14, 38), (30, 38), (50, 20), (50, 76), (30, 58), (14, 58)]
    p.paint(lambda x, y: sd_polygon(x, y, body) - 2, WHITE)
    if waves:
        for r in (16, 28):
            p.paint(lambda x, y, r=r: max(abs(sd_circle(x, y, 52, 48, r)) - 4,
                                          abs(y - 48) - 0.9 * (x - 52)), WHITE)
    else:
        p.paint(lambda x, y: min(sd_segment(x, y, 60, 34, 84, 62, 4.5),
                                 sd_segment(x, y, 84, 34, 60, 62, 4.5)), WHITE)


def star(p):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 40 if i % 2 == 0 else 17
        pts.append((S / 2 + r * math.cos(a), S / 2 + 3 + r * math.sin(a)))
    p.paint(lambda x, y: sd_polygon(x, y, pts) - 1.5, WHITE)


def grid(p):
    for gx in (28, 68):
        for gy in (28, 68):
            p.paint(lambda x, y, gx=gx, gy=gy: sd_round_rect(x, y, gx, gy, 15, 15, 5), WHITE)


def shield(p):
    pts = [(48, 8), (82, 20), (80, 50), (66, 74), (48, 88), (30, 74), (16, 50), (14, 20)]
    p.paint(lambda x, y: sd_polygon(x, y, pts) - 1, WHITE)
    tick = [(30, 48), (44, 62), (68, 34)]
    p.paint(lambda x, y: min(sd_segment(x, y, *tick[0], *tick[1], 5),
                             sd_segment(x, y, *tick[1], *tick[2], 5)), hex_colour("#2d6a8a"))


def power(p):
    c = S / 2
    p.paint(lambda x, y: max(abs(sd_circle(x, y, c, c + 4, 30)) - 5,
                             -sd_polygon(x, y, [(c, c + 4), (c - 22, -10), (c + 22, -10)])), WHITE)
    p.paint(lambda x, y: sd_segment(x, y, c, 12, c, 44, 5.5), WHITE)


def arrow_back(p):
    p.paint(lambda x, y: min(sd_segment(x, y, 22, 48, 46, 24, 7), sd_segment(x, y, 22, 48, 46, 72, 7),
                             sd_segment(x, y, 24, 48, 76, 48, 7)), WHITE)


def play(p):
    p.paint(lambda x, y: sd_polygon(x, y, [(30, 16), (80, 48), (30, 80)]) - 3, WHITE)


def paw(p):
    p.paint(lambda x, y: sd_round_rect(x, y, 48, 62, 20, 17, 14), WHITE)
    for tx, ty in ((22, 40), (38, 24), (58, 24), (74, 40)):
        p.paint(lambda x, y, tx=tx, ty=ty: sd_circle(x, y, tx, ty, 9), WHITE)


def book(p):
    """An open book: two pages with a gap for the spine and a few cut-out lines."""
    def page(x, y, pts, lines):
        d = sd_polygon(x, y, pts) - 2
        for ax, ay, bx, by in lines:
            d = max(d, -sd_segment(x, y, ax, ay, bx, by, 1.8))
        return d

    left = [(8, 20), (44, 27), (44, 82), (8, 75)]
    right = [(52, 27), (88, 20), (88, 75), (52, 82)]
    left_lines = [(15, 36 + 12 * i, 37, 40 + 12 * i) for i in range(3)]
    right_lines = [(59, 40 + 12 * i, 81, 36 + 12 * i) for i in range(3)]
    p.paint(lambda x, y: page(x, y, left, left_lines), WHITE)
    p.paint(lambda x, y: page(x, y, right, right_lines), WHITE)


# ---- the backdrop ---------------------------------------------------------------------

def hill(x, base, amp, freq, phase):
    return base - amp * (0.6 * math.sin(x * freq + phase) + 0.4 * math.sin(x * freq * 2.3 + phase * 1.7))


def backdrop(w, h):
    p = Picture(w, h)
    top, horizon = hex_colour("#16384a"), hex_colour("#e9a25f")
    p.paint(lambda x, y: -1, lambda x, y: mix(top, horizon, min(1.0, (y / h) ** 1.6 * 1.25)))
    p.paint(lambda x, y: sd_circle(x, y, w * 0.74, h * 0.58, h * 0.09), hex_colour("#ffe6a3"))
    p.paint(lambda x, y: sd_circle(x, y, w * 0.74, h * 0.58, h * 0.14), hex_colour("#ffd58a", 0.25))
    layers = [("#7a8f5a", 0.70, 0.05, 0.011, 0.4), ("#4e7446", 0.78, 0.05, 0.017, 2.1),
              ("#2c5233", 0.88, 0.045, 0.023, 4.0)]
    for colour, base, amp, freq, phase in layers:
        p.paint(lambda x, y, b=base, a=amp, f=freq, ph=phase: hill(x, h * b, h * a, f * 640 / w, ph) - y,
                hex_colour(colour))
    # Acacia trees on the far ridge.
    for tx, scale in ((0.12, 1.0), (0.3, 0.7), (0.58, 0.85), (0.9, 1.1)):
        x0 = w * tx
        ground = hill(x0, h * 0.70, h * 0.05, 0.011 * 640 / w, 0.4)
        s = h * 0.05 * scale
        p.paint(lambda x, y, x0=x0, g=ground, s=s: sd_segment(x, y, x0, g, x0, g - 2.2 * s, 0.18 * s),
                hex_colour("#3a3a2a"))
        p.paint(lambda x, y, x0=x0, g=ground, s=s: sd_round_rect(x, y, x0, g - 2.4 * s, 1.5 * s,
                                                                 0.32 * s, 0.3 * s),
                hex_colour("#3f5a34"))
    p.paint(lambda x, y: h * 0.96 - y, hex_colour("#21402a"))
    return p


# ---- all of them ----------------------------------------------------------------------

def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "content" / "pictures"
    out.mkdir(parents=True, exist_ok=True)
    pictures = {
        "menu_button": lambda: raised(320, 88, 30, 7),
        "round_button": lambda: round_raised(112, 7),
        "level_tile": lambda: raised(150, 150, 28, 8),
        "mode_card": lambda: raised(420, 300, 36, 10),
        "tour_card": lambda: raised(208, 250, 28, 8),
        "menu_panel": lambda: panel(720, 470, 40, 7),
        "menu_panel_small": lambda: panel(640, 330, 36, 7),
        "lock_tile": lambda: lock_overlay(150, 150, 28, 42, 75, 0.82),
        "lock_tour": lambda: lock_overlay(208, 250, 28, 40, 70, 0.6),
        "select_tile": lambda: select_frame(170, 170, 34, 7),
        "select_tour": lambda: select_frame(228, 270, 34, 7),
        "icon_gear": lambda: icon(gear),
        "icon_sound_on": lambda: icon(lambda p: speaker(p, True)),
        "icon_sound_off": lambda: icon(lambda p: speaker(p, False)),
        "icon_star": lambda: icon(star),
        "icon_more": lambda: icon(grid),
        "icon_privacy": lambda: icon(shield),
        "icon_power": lambda: icon(power),
        "icon_back": lambda: icon(arrow_back),
        "icon_play": lambda: icon(play),
        "icon_paw": lambda: icon(paw),
        "icon_book": lambda: icon(book),
        "menu_backdrop": lambda: backdrop(640, 360),
    }
    for name, make in pictures.items():
        make().save(out / f"{name}.png")
        print(f"{out / name}.png")


if __name__ == "__main__":
    main()
