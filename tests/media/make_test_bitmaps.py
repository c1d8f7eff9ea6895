#!/usr/bin/python3
"""Bitmaps for the drawing test's resources, written by Pillow.

  make_test_bitmaps.py DIR   writes DIR/palette.bmp (8 bits, 256 colours:
                             the stand-in for the program's palette bitmap)
                             and DIR/picture.bmp (8 bits, 4 x 3, the colour
                             of pixel x, y is (40x + 10, 60y + 20, 200))
"""
import os
import sys

from PIL import Image


def main():
    directory = sys.argv[1]
    os.makedirs(directory, exist_ok=True)
    palette = Image.new("P", (16, 16))
    flat = []
    for i in range(256):
        flat += [(i * 37) % 256, (i * 91) % 256, i]
    palette.putpalette(flat)
    palette.putdata(list(range(256)))
    palette.save(os.path.join(directory, "palette.bmp"))

    picture = Image.new("P", (4, 3))
    colours = [(40 * x + 10, 60 * y + 20, 200) for y in range(3) for x in range(4)]
    picture.putpalette([b for c in colours for b in c] + [0] * (768 - 3 * len(colours)))
    picture.putdata(list(range(12)))
    picture.save(os.path.join(directory, "picture.bmp"))


if __name__ == "__main__":
    main()
