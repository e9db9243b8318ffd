#!/usr/bin/env python3
"""What the X display shows, read with one GetImage of the root window.

xwd is not used: on a display where Wine's windows have a colormap of their own, it
reads each window's area from the lowest window of that colormap that encloses it, and
a window shown over a larger one of the same program (a message box over a main
window) comes out as the black that the server returns for the covered part of the
lower window. GetImage of the root gives what is on the screen.

Usage: x_capture.py OUT.png   (the whole root window of $DISPLAY)
"""
import ctypes
import ctypes.util
import struct
import sys
import zlib

_X = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)
_Z_PIXMAP = 2
_IS_VIEWABLE = 2


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


_X.XOpenDisplay.restype = ctypes.c_void_p
_X.XOpenDisplay.argtypes = [ctypes.c_char_p]
_X.XCloseDisplay.argtypes = [ctypes.c_void_p]
_X.XDefaultRootWindow.restype = ctypes.c_ulong
_X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_X.XGetImage.restype = ctypes.POINTER(_XImage)
_X.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                         ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_X.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
_X.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                    ctypes.POINTER(_XWindowAttributes)]
_X.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                          ctypes.POINTER(ctypes.c_ulong),
                          ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                          ctypes.POINTER(ctypes.c_uint)]
_X.XFree.argtypes = [ctypes.c_void_p]


class Picture:
    """Rows of (r, g, b) bytes: width * 3 bytes a row."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def pixel(self, x, y):
        row = self.rows[y]
        return tuple(row[3 * x:3 * x + 3])

    def crop(self, x, y, width, height):
        return Picture(width, height, [r[3 * x:3 * (x + width)] for r in self.rows[y:y + height]])

    def save_png(self, path):
        raw = b"".join(b"\0" + bytes(row) for row in self.rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                      chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


class Display:
    """A connection to $DISPLAY."""

    def __init__(self):
        self._dpy = _X.XOpenDisplay(None)
        if not self._dpy:
            raise RuntimeError("cannot open the X display")
        self.root = _X.XDefaultRootWindow(self._dpy)

    def close(self):
        _X.XCloseDisplay(self._dpy)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def geometry(self, window):
        """(x, y, width, height, viewable) of a child of the root."""
        attributes = _XWindowAttributes()
        if not _X.XGetWindowAttributes(self._dpy, window, ctypes.byref(attributes)):
            return None
        return (attributes.x, attributes.y, attributes.width, attributes.height,
                attributes.map_state == _IS_VIEWABLE)

    def top_level_windows(self):
        """The root's children, bottom to top."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not _X.XQueryTree(self._dpy, self.root, ctypes.byref(root), ctypes.byref(parent),
                             ctypes.byref(children), ctypes.byref(count)):
            return []
        windows = [children[i] for i in range(count.value)]
        if children:
            _X.XFree(children)
        return windows

    def read(self, window, width, height):
        """A window's content as GetImage gives it (for the root: the screen)."""
        image = _X.XGetImage(self._dpy, window, 0, 0, width, height, _ALL_PLANES, _Z_PIXMAP)
        if not image:
            raise RuntimeError("GetImage failed")
        try:
            im = image.contents
            if im.bits_per_pixel != 32 or (im.red_mask, im.green_mask, im.blue_mask) != (
                    0xFF0000, 0xFF00, 0xFF):
                raise RuntimeError("unexpected pixel format: %d bits" % im.bits_per_pixel)
            data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
            rows = []
            for y in range(im.height):
                line = data[y * im.bytes_per_line:y * im.bytes_per_line + 4 * im.width]
                rgb = bytearray(3 * im.width)
                rgb[0::3] = line[2::4]
                rgb[1::3] = line[1::4]
                rgb[2::3] = line[0::4]
                rows.append(rgb)
            return Picture(im.width, im.height, rows)
        finally:
            _X.XDestroyImage(image)

    def screen(self):
        x, y, width, height, _ = self.geometry(self.root)
        return self.read(self.root, width, height)


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    with Display() as display:
        display.screen().save_png(argv[1])


if __name__ == "__main__":
    main(sys.argv)
