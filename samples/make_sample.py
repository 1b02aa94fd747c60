#!/usr/bin/env python3
"""Writes the sample picture: a 24-bit BMP of a round-cornered orange badge
with a dark outline and a green leaf, on pure white (which the program shows
as see-through).

Run: python3 samples/make_sample.py samples/brellow_sample.bmp
"""
import math
import struct
import sys

WIDTH, HEIGHT = 160, 120
WHITE = (255, 255, 255)
OUTLINE = (40, 30, 20)
BODY = (245, 140, 30)
LEAF = (40, 160, 60)


def colour(x, y):
    """Colour of pixel (x, y), y counted from the top."""
    # A blob: an ellipse with a wavy rim.
    cx, cy = 80, 66
    angle = math.atan2(y - cy, x - cx)
    rim = 1.0 + 0.12 * math.sin(5 * angle)
    d = math.hypot((x - cx) / 62.0, (y - cy) / 44.0) / rim
    # A leaf on top.
    lx, ly = 96, 16
    leaf = math.hypot((x - lx) / 16.0, (y - ly) / 7.0)
    if d < 0.93:
        return BODY
    if d < 1.0:
        return OUTLINE
    if leaf < 0.85:
        return LEAF
    if leaf < 1.0:
        return OUTLINE
    return WHITE


def main(path):
    stride = (3 * WIDTH + 3) & ~3
    rows = b''
    for y in range(HEIGHT - 1, -1, -1):  # bottom row first
        row = b''.join(struct.pack('<BBB', b, g, r) for (r, g, b) in
                       (colour(x, y) for x in range(WIDTH)))
        rows += row + b'\0' * (stride - len(row))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(rows), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, WIDTH, HEIGHT, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + rows)


if __name__ == '__main__':
    main(sys.argv[1])
