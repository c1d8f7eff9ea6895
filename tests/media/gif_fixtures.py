#!/usr/bin/python3
"""Pictures from independent GIF encoders and decoders for the codec tests.

  gif_fixtures.py make DIR         writes DIR/NAME.gif, DIR/NAME.rgb (the
                                   expected pixels, top row first, R G B)
                                   and DIR/manifest.txt (NAME WIDTH HEIGHT)
  gif_fixtures.py decode GIF RGB   decodes GIF with Pillow into RGB and
                                   prints "WIDTH HEIGHT"

The pictures are drawn here, saved by Pillow or ImageMagick, and their
expected colours come from the drawing, never from our own code.
"""
import os
import random
import subprocess
import sys

from PIL import Image


def palette(count, seed):
    rng = random.Random(seed)
    colours = []
    while len(colours) < count:
        c = (rng.randrange(256), rng.randrange(256), rng.randrange(256))
        if c not in colours:
            colours.append(c)
    return colours


def pattern(width, height, count, seed, noise):
    """Indices with smooth areas (long LZW strings) and some noise."""
    rng = random.Random(seed)
    pixels = []
    for y in range(height):
        for x in range(width):
            if rng.random() < noise:
                pixels.append(rng.randrange(count))
            else:
                pixels.append(((x // 5) + (y // 3) * 7) % count)
    return pixels


def expected_rgb(pixels, colours):
    return bytes(b for i in pixels for b in colours[i])


def paletted_image(width, height, count, seed, noise):
    colours = palette(count, seed)
    pixels = pattern(width, height, count, seed + 1, noise)
    image = Image.new("P", (width, height))
    flat = [b for c in colours for b in c]
    image.putpalette(flat + [0] * (768 - len(flat)))
    image.putdata(pixels)
    return image, expected_rgb(pixels, colours)


def save_pillow(directory, name, width, height, count, seed, noise, interlace, manifest):
    image, rgb = paletted_image(width, height, count, seed, noise)
    image.save(os.path.join(directory, name + ".gif"), interlace=interlace, optimize=False)
    write_expected(directory, name, width, height, rgb, manifest)


def save_magick(directory, name, width, height, count, seed, noise, interlace, manifest):
    colours = palette(count, seed)
    pixels = pattern(width, height, count, seed + 1, noise)
    rgb = expected_rgb(pixels, colours)
    ppm = os.path.join(directory, name + ".ppm")
    with open(ppm, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height) + rgb)
    args = ["convert", ppm]
    if interlace:
        args += ["-interlace", "GIF"]
    subprocess.run(args + [os.path.join(directory, name + ".gif")], check=True)
    os.remove(ppm)
    write_expected(directory, name, width, height, rgb, manifest)


def save_two_frames(directory, name, manifest):
    first, rgb = paletted_image(20, 10, 8, 71, 0.2)
    second, _ = paletted_image(20, 10, 8, 72, 0.9)
    first.save(os.path.join(directory, name + ".gif"), save_all=True,
               append_images=[second], duration=100, optimize=False)
    write_expected(directory, name, 20, 10, rgb, manifest)


def write_expected(directory, name, width, height, rgb, manifest):
    with open(os.path.join(directory, name + ".rgb"), "wb") as f:
        f.write(rgb)
    manifest.append("%s %d %d" % (name, width, height))


def make(directory):
    os.makedirs(directory, exist_ok=True)
    manifest = []
    pil = [  # name, width, height, colours, seed, noise, interlace
        ("pil_avatar", 48, 64, 200, 1, 0.1, False),
        ("pil_avatar_interlaced", 48, 64, 256, 2, 0.1, True),
        ("pil_16_colours_odd_width", 33, 17, 16, 3, 0.3, False),
        ("pil_4_colours", 21, 9, 4, 4, 0.3, False),
        ("pil_2_colours", 13, 5, 2, 5, 0.5, False),
        ("pil_gesture_strip", 640, 32, 64, 6, 0.05, True),
        ("pil_broadcast", 400, 100, 256, 7, 0.02, False),
        ("pil_large_noise", 496, 496, 256, 8, 0.6, False),
        ("pil_one_pixel", 1, 1, 2, 9, 0.0, False),
    ]
    for case in pil:
        save_pillow(directory, *case, manifest=manifest)
    magick = [
        ("magick_avatar", 48, 64, 180, 11, 0.1, False),
        ("magick_interlaced_1", 7, 1, 12, 12, 0.5, True),
        ("magick_interlaced_2", 7, 2, 12, 13, 0.5, True),
        # ImageMagick 6.9 writes an interlaced picture of 3 rows with its
        # middle row lost; that height is covered by a hand-made stream.
        ("magick_interlaced_5", 7, 5, 12, 15, 0.5, True),
        ("magick_interlaced_37", 29, 37, 30, 16, 0.5, True),
        ("magick_16_colours", 50, 20, 16, 17, 0.4, False),
        ("magick_noise_table_resets", 300, 200, 256, 18, 1.0, False),
    ]
    for case in magick:
        save_magick(directory, *case, manifest=manifest)
    save_two_frames(directory, "pil_two_frames", manifest)
    with open(os.path.join(directory, "manifest.txt"), "w") as f:
        f.write("\n".join(manifest) + "\n")


def decode(path, out):
    image = Image.open(path)
    image.seek(0)
    rgb = image.convert("RGB")
    with open(out, "wb") as f:
        f.write(rgb.tobytes())
    print(image.size[0], image.size[1])


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "decode":
        decode(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
