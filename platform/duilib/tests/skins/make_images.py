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


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "button.png"), 240, 30, button)
    write_png(os.path.join(folder, "logo.png"), 64, 64, logo)
    write_png(os.path.join(folder, "panel.png"), 30, 30, panel)
    write_png(os.path.join(folder, "bar.png"), 200, 12, bar)


if __name__ == "__main__":
    main()
