#!/usr/bin/python3
"""Draws the avatar gallery's icon strips with the standard library alone:
292, two 16 x 16 folder icons (closed, open), and 293, four 16 x 16 drive
icons (removable, fixed, remote, CD-ROM). Pixels are mapped to the nearest
colour of the shared palette (the colour table of 454_palette.bmp) and
written as 8-bit BMP files like every other picture of the library.

    /usr/bin/python3 zures/art/draw_strips.py     # writes zures/art/292_*, 293_*

draw.py draws the same strips through strip_pixels() when Pillow is at hand.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

INK = (32, 40, 64)
FOLDER = (255, 214, 64)
FOLDER_DARK = (200, 150, 40)
METAL = (192, 192, 192)
METAL_DARK = (128, 128, 128)
LIGHT = (0, 200, 0)
DISC = (210, 220, 240)
BLUE = (60, 70, 165)
CLEAR = (255, 255, 255)


def _blank(w, h):
    return [[CLEAR] * w for _ in range(h)]


def _rect(px, x0, y0, x1, y1, fill, outline=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            px[y][x] = outline if (edge and outline) else fill


def _folder(px, ox, opened):
    _rect(px, ox + 1, 3, ox + 6, 5, FOLDER, INK)           # tab
    _rect(px, ox + 1, 4, ox + 14, 13, FOLDER, INK)         # body
    if opened:
        # The front flap tilts down to the right.
        for y in range(7, 14):
            shift = (13 - y) // 2
            for x in range(ox + 3 + shift, ox + 15):
                px[y][x] = FOLDER_DARK
            px[y][ox + 2 + shift] = INK
        for x in range(ox + 5, ox + 15):
            px[7][x] = INK


def _drive(px, ox, kind):
    if kind == 'cdrom':
        for y in range(16):
            for x in range(16):
                d = (x - 7.5) ** 2 + (y - 7.5) ** 2
                if d <= 49:
                    px[y][ox + x] = INK if d > 40 else (BLUE if d <= 4 else DISC)
        return
    _rect(px, ox + 1, 5, ox + 14, 11, METAL, INK)
    _rect(px, ox + 2, 10, ox + 13, 10, METAL_DARK)
    px[8][ox + 12] = LIGHT
    if kind == 'removable':
        _rect(px, ox + 4, 7, ox + 9, 8, INK)               # the slot
    elif kind == 'remote':
        _rect(px, ox + 7, 12, ox + 8, 14, INK)             # the cable
        _rect(px, ox + 3, 14, ox + 12, 14, INK)


def strip_pixels(which):
    """RGB rows of strip 'folders' (32 x 16) or 'drives' (64 x 16)."""
    if which == 'folders':
        px = _blank(32, 16)
        _folder(px, 0, False)
        _folder(px, 16, True)
        return px
    px = _blank(64, 16)
    for index, kind in enumerate(('removable', 'fixed', 'remote', 'cdrom')):
        _drive(px, index * 16, kind)
    return px


def shared_palette():
    data = open(os.path.join(HERE, '454_palette.bmp'), 'rb').read()
    offset = 14 + struct.unpack('<I', data[14:18])[0]
    return [(data[offset + 4 * i + 2], data[offset + 4 * i + 1], data[offset + 4 * i]) for i in range(256)]


def save(px, path, palette):
    h, w = len(px), len(px[0])
    cache = {}

    def index(colour):
        if colour not in cache:
            cache[colour] = min(range(256), key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], colour)))
        return cache[colour]

    stride = (w + 3) & ~3
    pixels = b''.join(bytes(index(c) for c in px[y]) + b'\0' * (stride - w) for y in range(h - 1, -1, -1))
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 0, len(pixels), 2835, 2835, 256, 256)
    offset = 14 + len(info) + len(table)
    head = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    with open(path, 'wb') as f:
        f.write(head + info + table + pixels)


def main():
    palette = shared_palette()
    save(strip_pixels('folders'), os.path.join(HERE, '292_folder_strip.bmp'), palette)
    save(strip_pixels('drives'), os.path.join(HERE, '293_drive_strip.bmp'), palette)


if __name__ == '__main__':
    main()
