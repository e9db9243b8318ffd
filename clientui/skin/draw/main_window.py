#!/usr/bin/env python3
"""Draws the main window's images into the skin folder given as the only argument.

ui_nubo.png holds, in its upper band, the five frames of the blinking stop-recording
button (32x32 at x = 166 + 46 * n, y = 18) and, in its lower band (y = 60), the 24x24
icons of the window, one after the other in the order of ICONS. mf_logo.png is the logo; mf_popup_light.png, mf_tip_dark.png and mf_tip_arrow.png the
grounds of the popups.
Shapes are sampled 4x4 per pixel, so edges are smooth.
"""

import math
import os
import struct
import sys
import zlib

WHITE = (255, 255, 255)
DARK = (0x4A, 0x55, 0x68)
RED = (0xE5, 0x3E, 0x3E)
GREEN = (0x2F, 0xA8, 0x5A)
BLUE = (0x2D, 0x6C, 0xDF)

ICON = 24
ICON_ROW_Y = 60
FRAME_X0, FRAME_STEP, FRAME_Y, FRAME = 166, 46, 18, 32


def write_png(path, width, height, pixels):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        rows.extend(pixels[y * width * 4:(y + 1) * width * 4])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


# --- Shapes: functions (x, y) -> inside, in the icon's own coordinates ---------------

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width, gap=None):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > width / 2:
            return False
        if gap:
            angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
            return not (gap[0] <= angle <= gap[1])
        return True
    return inside


def rect(l, t, r, b):
    return lambda x, y: l <= x <= r and t <= y <= b


def line(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2)) if length2 else 0.0
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def frame_outline(l, t, r, b, width):
    return lambda x, y: rect(l, t, r, b)(x, y) and not rect(l + width, t + width, r - width,
                                                             b - width)(x, y)


def slash(color=RED):
    return [(line(5, 19, 19, 5, 2.2), color)]


def gear(color):
    parts = [(ring(12, 12, 5.5, 3), color)]
    for k in range(8):
        a = math.radians(k * 45)
        parts.append((line(12 + 6 * math.cos(a), 12 + 6 * math.sin(a), 12 + 9 * math.cos(a),
                           12 + 9 * math.sin(a), 2.6), color))
    return parts


def microphone(color):
    return [(line(12, 6, 12, 11, 5), color), (ring(12, 10, 6, 1.6, (20, 160)), color),
            (line(12, 16, 12, 20, 1.6), color), (line(8.5, 20, 15.5, 20, 1.6), color)]


def speaker(color):
    return [(polygon([(4, 9), (8, 9), (13, 5), (13, 19), (8, 15), (4, 15)]), color),
            (ring(13, 12, 4, 1.6, (60, 300)), color), (ring(13, 12, 7.5, 1.6, (60, 300)), color)]


ICONS = [
    ("back", [(line(7, 12, 18, 12, 2), DARK), (line(7, 12, 12, 7, 2), DARK),
              (line(7, 12, 12, 17, 2), DARK)]),
    ("forward", [(line(6, 12, 17, 12, 2), DARK), (line(17, 12, 12, 7, 2), DARK),
                 (line(17, 12, 12, 17, 2), DARK)]),
    ("refresh", [(ring(12, 12, 6.5, 2, (20, 80)), DARK),
                 (polygon([(14.5, 3.5), (20.5, 6), (15, 10.5)]), DARK)]),
    ("home", [(polygon([(12, 4), (21, 12), (3, 12)]), DARK), (rect(6, 11, 18, 20), DARK),
              (rect(10.5, 14, 13.5, 20.5), (255, 255, 255, 0))]),
    ("settings", gear(WHITE)),
    ("microphone", microphone(DARK)),
    ("microphone_mute", microphone(DARK) + slash()),
    ("speaker", speaker(DARK)),
    ("speaker_mute", speaker(DARK) + slash()),
    ("record", [(ring(12, 12, 8, 1.6), RED), (circle(12, 12, 4.5), RED)]),
    ("pen", [(line(6, 18, 16, 8, 3.5), WHITE), (polygon([(4, 20), (5, 15.5), (8.5, 19)]), WHITE),
             (line(16.5, 7.5, 18.5, 5.5, 3.5), WHITE)]),
    ("pen_off", [(line(6, 18, 16, 8, 3.5), (0xCF, 0xD8, 0xE8)),
                 (polygon([(4, 20), (5, 15.5), (8.5, 19)]), (0xCF, 0xD8, 0xE8))] + slash()),
    ("hand", [(circle(12, 15, 5), WHITE)] + [(line(x, 15, x, top, 2.4), WHITE)
                                               for x, top in ((8, 7), (11, 5), (14, 5), (17, 8))]),
    ("mouse", [(ring(12, 9.5, 5, 1.8, (200, 340)), WHITE), (line(7, 9.5, 7, 15, 1.8), WHITE),
               (line(17, 9.5, 17, 15, 1.8), WHITE), (ring(12, 15, 5, 1.8, (20, 160)), WHITE),
               (line(12, 5, 12, 10, 1.6), WHITE)]),
    ("tab_close", [(line(7, 7, 17, 17, 2.2), DARK), (line(17, 7, 7, 17, 2.2), DARK)]),
    ("new_tab", [(line(12, 5, 12, 19, 2.4), WHITE), (line(5, 12, 19, 12, 2.4), WHITE)]),
    ("minimize", [(line(6, 13, 18, 13, 1.6), WHITE)]),
    ("maximize", [(frame_outline(6, 6, 18, 18, 1.6), WHITE)]),
    ("restore", [(frame_outline(5, 9, 15, 19, 1.6), WHITE),
                 (lambda x, y: frame_outline(9, 5, 19, 15, 1.6)(x, y) and not
                  rect(5, 9, 15, 19)(x, y), WHITE)]),
    ("close", [(line(6, 6, 18, 18, 1.6), WHITE), (line(18, 6, 6, 18, 1.6), WHITE)]),
    ("globe", [(ring(12, 12, 8, 1.5), BLUE), (line(4, 12, 20, 12, 1.3), BLUE),
               (lambda x, y: abs(((x - 12) / 4) ** 2 + ((y - 12) / 8) ** 2 - 1) < 0.25, BLUE)]),
    ("enter_room", [(circle(12, 12, 9), GREEN), (polygon([(9.5, 7), (17, 12), (9.5, 17)]), WHITE)]),
    ("quit_room", [(circle(12, 12, 9), RED), (rect(8.5, 8.5, 15.5, 15.5), WHITE)]),
    ("loading", [(ring(12, 12, 8, 2.4, (300, 360)), (0xB8, 0xC4, 0xD6)),
                 (ring(12, 12, 8, 2.4, (0, 300)), BLUE)]),
    ("error", [(polygon([(12, 3), (22, 20), (2, 20)]), (0xF0, 0xA0, 0x20)),
               (line(12, 9, 12, 14, 2.2), WHITE), (circle(12, 17, 1.3), WHITE)]),
    ("check_off", [(frame_outline(4, 4, 20, 20, 1.5), (0x94, 0xA3, 0xB8))]),
    ("check_on", [(rect(4, 4, 20, 20), BLUE), (line(7.5, 12, 10.5, 15.5, 2), WHITE),
                  (line(10.5, 15.5, 16.5, 8.5, 2), WHITE)]),
]


def render(canvas, width, x0, y0, size, parts, scale=1.0):
    samples = [(i + 0.5) / 4 for i in range(4)]
    for py in range(size):
        for px in range(size):
            color, coverage = None, 0
            for part, rgb in parts:
                hits = sum(1 for sy in samples for sx in samples
                           if part((px + sx) / scale, (py + sy) / scale))
                if hits:
                    if len(rgb) == 4:  # a hole: clears what is below
                        coverage = max(0, coverage - hits)
                        continue
                    color, coverage = rgb, max(coverage, hits)
            if color and coverage:
                offset = ((y0 + py) * width + x0 + px) * 4
                canvas[offset:offset + 4] = bytes((*color, coverage * 255 // 16))


def blink_frame(n):
    # The red dot swells and brightens from frame 0 to frame 4.
    glow = 9 + 1.5 * n
    return [(ring(16, 16, 12, 2), RED),
            (circle(16, 16, 5 + n), (0xFF, 0x60 - 10 * n, 0x50 - 10 * n)),
            (ring(16, 16, glow, 1), (0xFF, 0xA0, 0xA0))]


def draw_sprites(path):
    width, height = ICON * len(ICONS), 96
    canvas = bytearray(width * height * 4)
    for n in range(5):
        render(canvas, width, FRAME_X0 + FRAME_STEP * n, FRAME_Y, FRAME, blink_frame(n))
    for k, (_, parts) in enumerate(ICONS):
        render(canvas, width, k * ICON, ICON_ROW_Y, ICON, parts)
    write_png(path, width, height, canvas)


def rounded(l, t, r, b, radius):
    def inside(x, y):
        cx = min(max(x, l + radius), r - radius)
        cy = min(max(y, t + radius), b - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and l <= x <= r and t <= y <= b
    return inside


def draw_popups(folder):
    # Rounded popup grounds, drawn nine-part with corner='8,8,8,8': a light one with a
    # border for menus, a dark one for tips; and the arrow above a tip, pointing up.
    size = 24
    light = bytearray(size * size * 4)
    render(light, size, 0, 0, size, [(rounded(0, 0, 24, 24, 6), (0xCB, 0xD5, 0xE1)),
                                     (rounded(1, 1, 23, 23, 5), WHITE)])
    write_png(os.path.join(folder, "mf_popup_light.png"), size, size, light)
    dark = bytearray(size * size * 4)
    render(dark, size, 0, 0, size, [(rounded(0, 0, 24, 24, 6), (0x1E, 0x29, 0x3B))])
    write_png(os.path.join(folder, "mf_tip_dark.png"), size, size, dark)
    width, height = 14, 7
    arrow = bytearray(width * height * 4)
    for y in range(height):
        for x in range(width):
            hits = sum(1 for sy in range(4) for sx in range(4)
                       if polygon([(7, 0), (14, 7.5), (0, 7.5)])(x + (sx + 0.5) / 4,
                                                                   y + (sy + 0.5) / 4))
            if hits:
                offset = (y * width + x) * 4
                arrow[offset:offset + 4] = bytes((0x1E, 0x29, 0x3B, hits * 255 // 16))
    write_png(os.path.join(folder, "mf_tip_arrow.png"), width, height, arrow)


def draw_logo(path):
    width, height = 96, 28
    canvas = bytearray(width * height * 4)
    parts = [(circle(14, 14, 11), BLUE), (ring(14, 14, 6, 2.5), WHITE), (circle(14, 14, 2), WHITE)]
    render(canvas, width, 0, 0, 28, parts)
    bars = [(rect(0, 6, 60, 10), (0x2D, 0x6C, 0xDF)), (rect(0, 15, 40, 19), (0x8C, 0xA9, 0xE0))]
    for x in range(30, 96):
        for y in range(height):
            for part, rgb in bars:
                if part(x - 32, y):
                    offset = (y * width + x) * 4
                    canvas[offset:offset + 4] = bytes((*rgb, 255))
    write_png(path, width, height, canvas)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    draw_sprites(os.path.join(folder, "ui_nubo.png"))
    draw_logo(os.path.join(folder, "mf_logo.png"))
    draw_popups(folder)


if __name__ == "__main__":
    main()
