#!/usr/bin/env python3
"""Writes the small PNG images of the test skins into the folder given as argument."""

import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


# Four 60x30 button states side by side: normal, hot, pushed, disabled.
BUTTON_STATES = [(0x3C, 0x78, 0xD8), (0x5A, 0x96, 0xF0), (0x28, 0x50, 0xA0), (0xA0, 0xA0, 0xA0)]


def button(x, y):
    r, g, b = BUTTON_STATES[x // 60]
    if x % 60 in (0, 59) or y in (0, 29):
        return (r // 2, g // 2, b // 2, 255)
    return (r, g, b, 255)


def logo(x, y):
    # A red disc with a soft edge on a transparent ground.
    distance = math.hypot(x - 31.5, y - 31.5)
    alpha = max(0.0, min(1.0, 28.0 - distance))
    return (0xE0, 0x30, 0x30, int(alpha * 255))


def panel(x, y):
    # A 6-pixel dark frame around a light middle: drawn with corner='6,6,6,6'.
    edge = min(x, y, 29 - x, 29 - y)
    return (0x50, 0x5A, 0x64, 255) if edge < 6 else (0xE8, 0xEC, 0xF0, 255)


def bar(x, y):
    # A green gradient for the progress bar.
    return (0x20, 0x90 + x * 0x60 // 199, 0x40, 255)


def popup(x, y):
    # A white menu body with rounded corners and an arrow tip over its left part, with a
    # grey outline, on a transparent ground: drawn with corner='36,18,10,10'.
    def inside(px, py, shrink):
        if py >= 10 + shrink and py <= 48 - shrink:
            # The body, 60 x 38 from y = 10, corners of radius 8.
            cx = min(max(px, 8), 52)
            cy = min(max(py, 18), 40)
            return math.hypot(px - cx, py - cy) <= 8 - shrink and shrink <= px <= 60 - shrink
        # The tip: apex at (24, 0), base from x = 14 to 34 on the body's top edge.
        return py >= 0 + shrink * 2 and abs(px - 24) <= (py - shrink * 2) and py < 11

    samples = [(i + 0.5) / 4 for i in range(4)]
    outer = inner = 0
    for sy in samples:
        for sx in samples:
            outer += inside(x + sx, y + sy, 0)
            inner += inside(x + sx, y + sy, 1)
    border, fill = (0x80, 0x90, 0xA0), (0xFF, 0xFF, 0xFF)
    if outer == 0:
        return (0, 0, 0, 0)
    share = inner / outer
    colour = tuple(int(f * share + b * (1 - share)) for f, b in zip(fill, border))
    return colour + (outer * 255 // 16,)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "button.png"), 240, 30, button)
    write_png(os.path.join(folder, "logo.png"), 64, 64, logo)
    write_png(os.path.join(folder, "panel.png"), 30, 30, panel)
    write_png(os.path.join(folder, "bar.png"), 200, 12, bar)
    write_png(os.path.join(folder, "popup.png"), 60, 48, popup)


if __name__ == "__main__":
    main()
