#!/usr/bin/env python3
"""Writes brellow.ico from the text art below: a yellow blob with a one-pixel
black outline on a transparent background, 32x32 and 16x16, 4 bits per pixel
from the standard 16-colour palette.

Art: '.' transparent, '#' black outline, 'o' yellow.
Run: python3 res/make_icon.py res/brellow.ico
"""
import struct
import sys

ART_32 = """
................................
................................
..........#######...............
........##ooooooo##.............
.......#ooooooooooo#....####....
......#ooooooooooooo#..#oooo#...
.....#ooooooooooooooo##ooooo#...
.....#ooooooooooooooooooooooo#..
....#oooooooooooooooooooooooo#..
....#oooooooooooooooooooooooo#..
...#ooooooooooooooooooooooooo#..
...#oooooooooooooooooooooooo#...
...#ooooooooooooooooooooooo#....
..#ooooooooooooooooooooooo#.....
..#oooooooooooooooooooooooo#....
..#ooooooooooooooooooooooooo#...
..#oooooooooooooooooooooooooo#..
..#oooooooooooooooooooooooooo#..
...#ooooooooooooooooooooooooo#..
...#oooooooooooooooooooooooo#...
....#ooooooooooooooooooooooo#...
....#oooooooooooooooooooooo#....
.....#ooooooooooooooooooooo#....
......#ooooooooo##oooooooo#.....
......#oooooooo#..#oooooo#......
.......#oooooo#....#oooo#.......
........#oooo#......####........
.........####...................
................................
................................
................................
................................
"""

ART_16 = """
................
.....####.......
....#oooo#.##...
...#oooooo#oo#..
..#oooooooooo#..
..#ooooooooooo#.
.#oooooooooooo#.
.#ooooooooooo#..
.#oooooooooooo#.
.#ooooooooooooo#
..#oooooooooooo#
..#oooooooooooo#
...#oooo##oooo#.
....#oo#..####..
.....##.........
................
"""

# The standard 16-colour palette (blue, green, red, reserved).
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0x80), (0x00, 0x80, 0x00), (0x00, 0x80, 0x80),
    (0x80, 0x00, 0x00), (0x80, 0x00, 0x80), (0x80, 0x80, 0x00), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0x00, 0x00, 0xFF), (0x00, 0xFF, 0x00), (0x00, 0xFF, 0xFF),
    (0xFF, 0x00, 0x00), (0xFF, 0x00, 0xFF), (0xFF, 0xFF, 0x00), (0xFF, 0xFF, 0xFF),
]
BLACK = 0
YELLOW = 11  # red 0xFF, green 0xFF, blue 0x00
INDEX = {'.': BLACK, '#': BLACK, 'o': YELLOW}


def rows_of(art, side):
    rows = [line for line in art.strip().splitlines()]
    assert len(rows) == side and all(len(r) == side for r in rows), side
    return rows


def image_bytes(art, side):
    rows = rows_of(art, side)
    header = struct.pack('<IiiHHIIiiII', 40, side, side * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (b, g, r) in PALETTE)
    xor = b''
    mask = b''
    for row in reversed(rows):  # bottom row first
        nibbles = [INDEX[ch] for ch in row]
        line = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, side, 2))
        xor += line + b'\0' * (-len(line) % 4)
        bits = 0
        for ch in row:
            bits = (bits << 1) | (1 if ch == '.' else 0)
        line = bits.to_bytes(side // 8, 'big')
        mask += line + b'\0' * (-len(line) % 4)
    return header + palette + xor + mask


def main(out_path):
    images = [(32, image_bytes(ART_32, 32)), (16, image_bytes(ART_16, 16))]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for side, data in images:
        out += struct.pack('<BBBBHHII', side, side, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    out += b''.join(data for _, data in images)
    with open(out_path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1])
