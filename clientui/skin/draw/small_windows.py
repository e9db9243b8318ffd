#!/usr/bin/env python3
"""Draws the images of the four small windows (message box, update, eye protection,
Flash update) into the skin folder given as the only argument.

Shapes are described by distance functions and sampled 4x4 per pixel for smooth edges;
the PNGs are written with zlib and struct alone. Every name starts with "sw_" so the
images never clash with those of other windows.
"""

import math
import os
import struct
import sys
import zlib

SAMPLES = 4  # per axis


def hex_colour(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


class Canvas:
    """Straight-alpha RGBA pixels; shapes are painted over what is there."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def paint(self, inside, colour, box=None):
        """Covers every pixel by the share of its samples for which inside(x, y) holds."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
        x1, y1 = min(self.width, int(math.ceil(x1)) + 1), min(self.height, int(math.ceil(y1)) + 1)
        r, g, b, a = (c / 255.0 for c in colour)
        step = 1.0 / SAMPLES
        for py in range(y0, y1):
            for px in range(x0, x1):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(px + (sx + 0.5) * step, py + (sy + 0.5) * step):
                            hits += 1
                if not hits:
                    continue
                src_a = a * hits / (SAMPLES * SAMPLES)
                dst = self.pixels[py * self.width + px]
                out_a = src_a + dst[3] * (1 - src_a)
                if out_a <= 0:
                    continue
                for i, c in enumerate((r, g, b)):
                    dst[i] = (c * src_a + dst[i] * dst[3] * (1 - src_a)) / out_a
                dst[3] = out_a

    def save(self, path):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)  # no filter
            for x in range(self.width):
                rows.extend(int(round(min(1.0, max(0.0, c)) * 255))
                            for c in self.pixels[y * self.width + x])

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        with open(path, "wb") as png:
            png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                      chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


# --- Shapes: each returns a predicate over a point ---------------------------------------

def rounded_rect(left, top, right, bottom, radius):
    def inside(x, y):
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and \
            left <= x <= right and top <= y <= bottom
    return inside


def circle(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def stroke(x0, y0, x1, y1, width):
    """A line with round ends."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    half = width / 2.0

    def inside(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half * half
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def both(first, second):
    return lambda x, y: first(x, y) and second(x, y)


def outside(shape):
    return lambda x, y: not shape(x, y)


# --- The palette of the small windows ------------------------------------------------------

BRAND = "#2F6FDE"
BRAND_HOT = "#4A86F0"
BRAND_PUSHED = "#2459B8"
WHITE = "#FFFFFF"


def sprite(path, frame_width, frame_height, frames):
    """Frames side by side; each is drawn by a function of (canvas, left)."""
    canvas = Canvas(frame_width * len(frames), frame_height)
    for index, draw in enumerate(frames):
        draw(canvas, index * frame_width)
    canvas.save(path)


def close_button(folder):
    size = 28

    def frame(background):
        def draw(canvas, left):
            if background:
                canvas.paint(rounded_rect(left + 2, 2, left + size - 2, size - 2, 4),
                             hex_colour(background))
            for x0, y0, x1, y1 in ((9, 9, 19, 19), (19, 9, 9, 19)):
                canvas.paint(stroke(left + x0, y0, left + x1, y1, 1.8), hex_colour(WHITE))
        return draw

    sprite(os.path.join(folder, "sw_close.png"), size, size,
           [frame(None), frame("#E5484D"), frame("#C53036")])


def push_buttons(folder):
    width, height = 96, 32

    def filled(colour):
        return lambda canvas, left: canvas.paint(
            rounded_rect(left + 0.5, 0.5, left + width - 0.5, height - 0.5, 5), hex_colour(colour))

    def outlined(border, fill):
        def draw(canvas, left):
            canvas.paint(rounded_rect(left + 0.5, 0.5, left + width - 0.5, height - 0.5, 5),
                         hex_colour(border))
            canvas.paint(rounded_rect(left + 1.5, 1.5, left + width - 1.5, height - 1.5, 4),
                         hex_colour(fill))
        return draw

    sprite(os.path.join(folder, "sw_btn_primary.png"), width, height,
           [filled(BRAND), filled(BRAND_HOT), filled(BRAND_PUSHED)])
    sprite(os.path.join(folder, "sw_btn_secondary.png"), width, height,
           [outlined("#C5CFDD", WHITE), outlined(BRAND, "#F0F5FF"), outlined(BRAND, "#E1EAFB")])


def progress_bars(folder):
    for name, colour in (("sw_progress_track.png", "#E3E8F0"), ("sw_progress_fill.png", "#6C9EF5")):
        # As tall as the tallest bar: the nine-part stretch only ever shrinks the middle.
        canvas = Canvas(40, 18)
        canvas.paint(rounded_rect(0, 0, 40, 18, 4), hex_colour(colour))
        canvas.save(os.path.join(folder, name))


def icon(folder, name, colour, marks):
    """A 48x48 disc in `colour` with white marks on it."""
    canvas = Canvas(48, 48)
    canvas.paint(circle(24, 24, 23), hex_colour(colour))
    for shape, mark_colour in marks:
        canvas.paint(shape, hex_colour(mark_colour))
    canvas.save(os.path.join(folder, name))


def icons(folder):
    icon(folder, "sw_icon_info.png", BRAND,
         [(circle(24, 14.5, 3), WHITE), (stroke(24, 22, 24, 35, 5.5), WHITE)])
    icon(folder, "sw_icon_update.png", BRAND,
         [(stroke(24, 11, 24, 29, 4.5), WHITE),
          (polygon([(14, 25), (34, 25), (24, 36)]), WHITE),
          (stroke(13, 38, 35, 38, 3), WHITE)])
    eye = ellipse(24, 24, 15, 9)
    icon(folder, "sw_icon_eye.png", "#2FA66B",
         [(eye, WHITE), (circle(24, 24, 6), "#2FA66B"), (circle(24, 24, 2.6), WHITE)])
    icon(folder, "sw_icon_flash.png", "#F08C2E",
         [(polygon([(27, 8), (14, 27), (23, 27), (20, 40), (34, 20), (25, 20)]), WHITE)])
    icon(folder, "sw_icon_ok.png", "#2FA66B",
         [(stroke(14, 24.5, 21, 32, 4.5), WHITE), (stroke(21, 32, 34, 16.5, 4.5), WHITE)])
    icon(folder, "sw_icon_fail.png", "#E5484D",
         [(stroke(16, 16, 32, 32, 4.5), WHITE), (stroke(32, 16, 16, 32, 4.5), WHITE)])


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: small_windows.py SKIN_FOLDER")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    close_button(folder)
    push_buttons(folder)
    progress_bars(folder)
    icons(folder)


if __name__ == "__main__":
    main()
