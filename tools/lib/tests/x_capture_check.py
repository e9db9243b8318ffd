#!/usr/bin/env python3
"""The display capture shows a box that the demo client shows over its main window as
the box's own content: the case where xwd gave black (see x_capture.py).

Usage: x_capture_check.py --wine WINE --lumeno LUMENO.exe --out DIR
Runs inside the tree's Wine session (ctest-wine.sh), on its Xvfb display.
"""
import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import x_capture  # noqa: E402

WAIT_SECONDS = 90


def inside(inner, outer):
    return (outer[0] <= inner[0] and outer[1] <= inner[1] and
            inner[0] + inner[2] <= outer[0] + outer[2] and
            inner[1] + inner[3] <= outer[1] + outer[3] and
            inner[2] * inner[3] < outer[2] * outer[3])


def box_over_main(display):
    """(box, main): the geometries of the top-most viewable window lying inside a larger
    viewable window below it, or None."""
    shown = [g for g in map(display.geometry, display.top_level_windows())
             if g and g[4] and g[2] > 1 and g[3] > 1]
    for top in reversed(range(len(shown))):
        for below in range(top):
            if inside(shown[top], shown[below]):
                return shown[top], shown[below]
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--lumeno", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    client = subprocess.Popen([args.wine, args.lumeno, "--show", "tour", "--exit-after", "120"],
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        with x_capture.Display() as display:
            deadline = time.monotonic() + WAIT_SECONDS
            screen = box = found = None
            while time.monotonic() < deadline and client.poll() is None:
                found = box_over_main(display)
                if found:
                    screen = display.screen()
                    x, y, width, height, _ = found[0]
                    box = screen.crop(x, y, width, height)
                    # The box is painted (more than one colour) and the screen shows it.
                    if len({box.pixel(px, py) for px in range(0, width, 7)
                            for py in range(0, height, 7)}) > 1:
                        break
                time.sleep(0.1)
            if not found:
                print("FAIL: no window was shown over the client's main window")
                return 1
            (bx, by, bw, bh, _), (mx, my, mw, mh, _) = found
            screen.crop(mx, my, mw, mh).save_png(os.path.join(args.out, "x-capture-screen.png"))
            box.save_png(os.path.join(args.out, "x-capture-box.png"))
            # The box's caption bar and its white body, where the screen shows them.
            caption, body = box.pixel(bw // 4, 15), box.pixel(bw // 2, bh // 2)
            print("box %dx%d+%d+%d over main %dx%d+%d+%d: caption %s body %s" %
                  (bw, bh, bx, by, mw, mh, mx, my, caption, body))
            if body != (255, 255, 255) or caption[2] < 128 or caption[2] <= caption[0]:
                print("FAIL: the box's area on the screen does not show the box")
                return 1
            return 0
    finally:
        # Wine's launcher takes the client down with it.
        client.kill()
        client.wait()


if __name__ == "__main__":
    sys.exit(main())
