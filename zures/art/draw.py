#!/usr/bin/python3
"""Draws every picture of the resource library: the bitmaps (8 bits a pixel
on the one shared palette), the cursors and the program icon.

    /usr/bin/python3 zures/art/draw.py            # writes zures/art/*
    /usr/bin/python3 zures/art/draw.py --sheet F  # also a contact sheet PNG

Needs Pillow and the DejaVu fonts. The output is committed, so building the
library never runs this program.
"""
import math
import os
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFont, ImageOps

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'gen'))
from pictures import BITMAPS, COMMAND_BUTTONS, CURSORS, ICONS  # noqa: E402

FONT_DIR = '/usr/share/fonts/truetype/dejavu/'
SS = 4  # supersampling factor for smooth edges

# Colours of the interface (the library's colour table uses them too).
TRANSPARENT = (204, 204, 204)   # colour 0: the transparent colour of image buttons
ROW_TOP = (178, 188, 200)
ROW_BOTTOM = (130, 144, 160)
TAB_BLUE = (105, 125, 165)      # colour 10
DEEP_BLUE = (60, 70, 165)       # colour 11
PANE_GREY = (157, 169, 181)     # colour 9
INK = (32, 40, 64)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
YELLOW = (255, 214, 64)
SKIN = (250, 204, 160)


def font(size, bold=True):
    name = 'DejaVuSans-Bold.ttf' if bold else 'DejaVuSans.ttf'
    return ImageFont.truetype(FONT_DIR + name, int(round(size)))


# ---------------------------------------------------------------- palette

def make_palette():
    """256 colours: the 16 system colours, a 6x6x6 cube and ramps for the
    interface blues, greys and skin tones."""
    system = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
              (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
              (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
    cube = [(r, g, b) for r in range(0, 256, 51) for g in range(0, 256, 51) for b in range(0, 256, 51)]
    extra = [TRANSPARENT, PANE_GREY, TAB_BLUE, DEEP_BLUE, (255, 255, 112), (145, 145, 255),
             (255, 145, 85), (128, 255, 128), (255, 255, 128), ROW_TOP, ROW_BOTTOM, SKIN,
             (232, 176, 132), YELLOW, (100, 100, 100), (64, 64, 64), (224, 224, 224),
             (240, 240, 240), (160, 160, 160), (96, 112, 140), (200, 210, 225), (154, 166, 184),
             (220, 60, 50), (40, 120, 200)]
    colours = []
    for c in system + extra + cube:
        if c not in colours:
            colours.append(c)
    while len(colours) < 256:
        g = 8 + 10 * (len(colours) - 240)
        colours.append((g % 256, g % 256, g % 256))
    return colours[:256]


PALETTE = make_palette()
_PALETTE_IMAGE = Image.new('P', (1, 1))
_PALETTE_IMAGE.putpalette([v for c in PALETTE for v in c])


def to_palette(img):
    """Maps an RGB picture onto the shared palette without dithering, so flat
    areas stay flat and the transparent colour stays exact."""
    return img.convert('RGB').quantize(palette=_PALETTE_IMAGE, dither=Image.Dither.NONE)


# ------------------------------------------------------------- primitives

class Canvas:
    """A supersampled RGB drawing surface; shrink() gives the final size."""

    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.img = Image.new('RGB', (w * SS, h * SS), fill)
        self.d = ImageDraw.Draw(self.img)

    def s(self, *v):
        return [x * SS for x in v]

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=1):
        self.d.rectangle(self.s(x0, y0, x1, y1), fill=fill, outline=outline, width=width * SS)

    def rrect(self, x0, y0, x1, y1, r, fill=None, outline=None, width=1):
        self.d.rounded_rectangle(self.s(x0, y0, x1, y1), r * SS, fill=fill, outline=outline,
                                 width=width * SS)

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=None, width=1):
        self.d.ellipse(self.s(x0, y0, x1, y1), fill=fill, outline=outline, width=width * SS)

    def poly(self, pts, fill=None, outline=None, width=1):
        p = [(x * SS, y * SS) for x, y in pts]
        self.d.polygon(p, fill=fill)
        if outline:
            self.d.line(p + [p[0]], fill=outline, width=width * SS, joint='curve')

    def line(self, pts, fill, width=1):
        self.d.line([(x * SS, y * SS) for x, y in pts], fill=fill, width=int(width * SS), joint='curve')

    def arc(self, box, start, end, fill, width=1):
        self.d.arc(self.s(*box), start, end, fill=fill, width=int(width * SS))

    def text(self, x, y, s, size, fill, bold=True, anchor='mm'):
        self.d.text((x * SS, y * SS), s, font=font(size * SS, bold), fill=fill, anchor=anchor)

    def paste(self, other, x, y):
        self.img.paste(other.img, (x * SS, y * SS))

    def shrink(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def gradient(c, top, bottom, x0=0, y0=0, x1=None, y1=None):
    x1 = c.w if x1 is None else x1
    y1 = c.h if y1 is None else y1
    for y in range((y1 - y0) * SS):
        t = y / max(1, (y1 - y0) * SS - 1)
        col = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
        c.d.line([(x0 * SS, y0 * SS + y), (x1 * SS - 1, y0 * SS + y)], fill=col)


def grey_of(col):
    g = int(0.3 * col[0] + 0.59 * col[1] + 0.11 * col[2])
    g = 150 + (g - 128) // 3
    return (g, g, g)


# ---------------------------------------------------------------- symbols
# Each symbol draws into the square (x, y, size) in the colour given.

def sym_arrow(c, x, y, s, col, left):
    m = y + s / 2
    if left:
        pts = [(x + 1, m), (x + s * 0.5, y + 2), (x + s * 0.5, y + s * 0.32), (x + s - 1, y + s * 0.32),
               (x + s - 1, y + s * 0.68), (x + s * 0.5, y + s * 0.68), (x + s * 0.5, y + s - 2)]
    else:
        pts = [(x + s - 1, m), (x + s * 0.5, y + 2), (x + s * 0.5, y + s * 0.32), (x + 1, y + s * 0.32),
               (x + 1, y + s * 0.68), (x + s * 0.5, y + s * 0.68), (x + s * 0.5, y + s - 2)]
    c.poly(pts, fill=col, outline=INK)


def sym_stop(c, x, y, s, col):
    r = s / 2 - 1
    cx, cy = x + s / 2, y + s / 2
    pts = [(cx + r * math.cos(math.radians(22.5 + 45 * k)), cy + r * math.sin(math.radians(22.5 + 45 * k)))
           for k in range(8)]
    c.poly(pts, fill=col, outline=INK)
    k = s * 0.22
    c.line([(cx - k, cy - k), (cx + k, cy + k)], WHITE, 2.5)
    c.line([(cx - k, cy + k), (cx + k, cy - k)], WHITE, 2.5)


def sym_reload(c, x, y, s, col):
    r = s / 2 - 3.5
    cx, cy = x + s / 2, y + s / 2 + 1
    c.arc((cx - r, cy - r, cx + r, cy + r), 320, 250, col, 3.2)
    # The arrow head at the open end of the circle, pointing along it.
    a = math.radians(250)
    tip_x, tip_y = cx + r * math.cos(a), cy + r * math.sin(a)
    c.poly([(tip_x - 1, tip_y - 4.5), (tip_x + 5.5, tip_y), (tip_x - 1, tip_y + 4.5)], fill=col)


def sym_home(c, x, y, s, col):
    c.poly([(x + s / 2, y + 1), (x + s - 1, y + s * 0.48), (x + 1, y + s * 0.48)], fill=(200, 60, 50), outline=INK)
    c.rect(x + s * 0.18, y + s * 0.48, x + s * 0.82, y + s - 2, fill=col, outline=INK)
    c.rect(x + s * 0.42, y + s * 0.62, x + s * 0.58, y + s - 2, fill=(120, 70, 40))


def sym_bus(c, x, y, s, col):
    c.rrect(x + 1, y + s * 0.18, x + s - 1, y + s * 0.78, 3, fill=col, outline=INK)
    for k in range(3):
        wx = x + 3 + k * (s - 6) / 3
        c.rect(wx, y + s * 0.26, wx + (s - 6) / 3 - 2, y + s * 0.46, fill=(200, 230, 255), outline=INK)
    c.ellipse(x + s * 0.15, y + s * 0.68, x + s * 0.38, y + s * 0.92, fill=INK)
    c.ellipse(x + s * 0.62, y + s * 0.68, x + s * 0.85, y + s * 0.92, fill=INK)


def sym_private(c, x, y, s, col):
    c.rect(x + s * 0.2, y + 1, x + s * 0.8, y + s - 1, fill=(150, 90, 50), outline=INK)
    c.rect(x + s * 0.28, y + 4, x + s * 0.72, y + s * 0.45, fill=(180, 120, 70))
    c.ellipse(x + s * 0.6, y + s * 0.52, x + s * 0.7, y + s * 0.62, fill=YELLOW)
    c.rrect(x + s * 0.55, y + s * 0.05, x + s * 0.98, y + s * 0.32, 2, fill=col, outline=INK)
    c.text(x + s * 0.765, y + s * 0.19, 'P', s * 0.22, INK)


def sym_directory(c, x, y, s, col):
    c.rect(x + 2, y + 2, x + s - 2, y + s - 2, fill=WHITE, outline=INK)
    c.rect(x + 2, y + 2, x + s - 2, y + 6, fill=col, outline=INK)
    for k in range(4):
        ly = y + 9 + k * (s - 12) / 4
        c.ellipse(x + 4, ly, x + 6.5, ly + 2.5, fill=col)
        c.line([(x + 8, ly + 1.2), (x + s - 4, ly + 1.2)], INK, 1.2)


def sym_help(c, x, y, s, col):
    c.ellipse(x + 1, y + 1, x + s - 1, y + s - 1, fill=col, outline=INK)
    c.text(x + s / 2, y + s / 2 + 1, '?', s * 0.7, WHITE)


def sym_seat(c, x, y, s, col):
    c.rrect(x + s * 0.25, y + 2, x + s * 0.75, y + s * 0.55, 3, fill=col, outline=INK)
    c.rrect(x + s * 0.15, y + s * 0.5, x + s * 0.85, y + s * 0.7, 2, fill=col, outline=INK)
    c.line([(x + s * 0.25, y + s * 0.7), (x + s * 0.25, y + s - 1)], INK, 2)
    c.line([(x + s * 0.75, y + s * 0.7), (x + s * 0.75, y + s - 1)], INK, 2)


def sym_face(c, x, y, s, col, mood='normal', outline=INK):
    c.ellipse(x + 1, y + 1, x + s - 1, y + s - 1, fill=col, outline=outline)
    ex = s * 0.3
    c.ellipse(x + ex - s * 0.06, y + s * 0.33, x + ex + s * 0.06, y + s * 0.47, fill=outline)
    c.ellipse(x + s - ex - s * 0.06, y + s * 0.33, x + s - ex + s * 0.06, y + s * 0.47, fill=outline)
    w = max(1, s / 14)
    if mood == 'happy' or mood == 'normal':
        c.arc((x + s * 0.28, y + s * 0.38, x + s * 0.72, y + s * 0.78), 20, 160, outline, w)
    elif mood == 'sad':
        c.arc((x + s * 0.28, y + s * 0.62, x + s * 0.72, y + s * 0.98), 200, 340, outline, w)
    elif mood == 'angry':
        c.line([(x + s * 0.32, y + s * 0.72), (x + s * 0.68, y + s * 0.72)], outline, w)
        c.line([(x + s * 0.2, y + s * 0.26), (x + s * 0.4, y + s * 0.34)], outline, w)
        c.line([(x + s * 0.8, y + s * 0.26), (x + s * 0.6, y + s * 0.34)], outline, w)


def sym_ignore(c, x, y, s, col):
    c.rrect(x + 1, y + 2, x + s - 2, y + s * 0.7, 3, fill=WHITE, outline=INK)
    c.poly([(x + 4, y + s * 0.68), (x + 4, y + s - 1), (x + 9, y + s * 0.68)], fill=WHITE, outline=INK)
    c.line([(x + 2, y + s - 2), (x + s - 2, y + 1)], (210, 30, 30), 2.2)


def sym_identity(c, x, y, s, col):
    c.rrect(x + 1, y + 3, x + s - 1, y + s - 3, 2, fill=WHITE, outline=INK)
    c.ellipse(x + 3, y + 5, x + s * 0.45, y + s * 0.45 + 2, fill=SKIN, outline=INK)
    for k in range(3):
        ly = y + 6 + k * 3.2
        c.line([(x + s * 0.52, ly), (x + s - 3, ly)], INK, 1)


def sym_send_im(c, x, y, s, col):
    c.rect(x + 1, y + 3, x + s - 1, y + s - 3, fill=WHITE, outline=INK)
    c.line([(x + 1, y + 3), (x + s / 2, y + s / 2 + 1), (x + s - 1, y + 3)], INK, 1.2)
    c.poly([(x + s * 0.6, y + s * 0.55), (x + s, y + s * 0.75), (x + s * 0.6, y + s * 0.95)], fill=YELLOW,
           outline=INK)


def sym_pingwell(c, x, y, s, col):
    c.poly([(x + s / 2, y + 1), (x + s * 0.85, y + s * 0.7), (x + s * 0.15, y + s * 0.7)], fill=YELLOW,
           outline=INK)
    c.arc((x + s * 0.15, y + 1, x + s * 0.85, y + s * 0.9), 200, 340, INK, 1)
    c.ellipse(x + s * 0.4, y + s * 0.7, x + s * 0.6, y + s * 0.9, fill=INK)


def sym_locate(c, x, y, s, col):
    c.ellipse(x + 1, y + 1, x + s * 0.66, y + s * 0.66, fill=(220, 240, 255), outline=INK, width=2)
    c.line([(x + s * 0.58, y + s * 0.58), (x + s - 1, y + s - 1)], INK, 3)


SYMBOLS = {
    'back': lambda c, x, y, s, col: sym_arrow(c, x, y, s, col, True),
    'forward': lambda c, x, y, s, col: sym_arrow(c, x, y, s, col, False),
    'stop': sym_stop, 'reload': sym_reload, 'home': sym_home, 'tours': sym_bus,
    'private': sym_private, 'directory': sym_directory, 'help': sym_help, 'seat': sym_seat,
    'ignore': sym_ignore, 'identity': sym_identity, 'send_im': sym_send_im,
    'pingwell': sym_pingwell, 'locate': sym_locate,
}
SYMBOL_COLOURS = {
    'back': (70, 170, 90), 'forward': (70, 170, 90), 'stop': (215, 50, 40), 'reload': (40, 110, 200),
    'home': (240, 228, 200), 'tours': YELLOW, 'private': (255, 230, 120), 'directory': (40, 110, 200),
    'help': (40, 110, 200), 'seat': (180, 60, 60), 'ignore': WHITE, 'identity': WHITE,
    'send_im': WHITE, 'pingwell': YELLOW, 'locate': WHITE,
}


# ---------------------------------------------------------------- drawings

def row_background(w, h):
    c = Canvas(w, h, ROW_TOP)
    gradient(c, ROW_TOP, ROW_BOTTOM)
    c.line([(0, h - 0.5), (w, h - 0.5)], (90, 100, 120), 1)
    return c.shrink()


def row_button(w, h, key, label, state):
    """One picture of a command button: a symbol over its caption."""
    c = Canvas(w, h, ROW_TOP)
    gradient(c, ROW_TOP, ROW_BOTTOM)
    col = SYMBOL_COLOURS[key]
    if state == 'HOT':
        c.rrect(1, 1, w - 2, h - 2, 4, fill=(226, 232, 242), outline=(80, 96, 130))
    elif state == 'PRESSED':
        c.rrect(1, 1, w - 2, h - 2, 4, fill=(150, 164, 190), outline=(40, 50, 80))
    offset = 1 if state == 'PRESSED' else 0
    symbol_col = grey_of(col) if state == 'DISABLED' else col
    SYMBOLS[key](c, (w - 24) / 2 + offset, 3 + offset, 24, symbol_col)
    text_col = (92, 100, 114) if state == 'DISABLED' else INK
    c.text(w / 2 + offset, h - 8 + offset, label, 8.5, text_col)
    img = c.shrink()
    if state == 'DISABLED':
        # Only the symbol and caption turn grey; the row shows through as usual.
        back = row_background(w, h)
        drawn = ImageChops.difference(img, back).convert('L').point(lambda v: 255 if v > 6 else 0)
        grey = Image.blend(ImageOps.grayscale(img).convert('RGB'), back, 0.4)
        img = Image.composite(grey, back, drawn)
    return img


def row_logo(w, h):
    c = Canvas(w, h, ROW_TOP)
    gradient(c, ROW_TOP, ROW_BOTTOM)
    c.ellipse(6, 8, 34, 36, fill=DEEP_BLUE, outline=WHITE, width=2)
    c.text(20, 22, 'Q', 17, WHITE)
    c.text(40, 17, 'Quorin', 12, DEEP_BLUE, anchor='lm')
    c.text(40, 31, 'Chat', 12, (200, 60, 50), anchor='lm')
    return c.shrink()


def row_end(w, h):
    c = Canvas(w, h, ROW_TOP)
    gradient(c, ROW_TOP, ROW_BOTTOM)
    for k in range(5):
        c.ellipse(14 + k * 14, 18, 22 + k * 14, 26, fill=(150 - k * 10, 164 - k * 8, 190))
    return c.shrink()


def image_button(w, h, key, label, state):
    """People page buttons: symbol and caption on a small raised plate."""
    c = Canvas(w, h, TRANSPARENT)
    face = {'UP': (236, 240, 248), 'PRESSED': (176, 190, 214), 'ALTERNATE': (255, 246, 200),
            'DISABLED': (214, 216, 220)}[state]
    c.rrect(0, 0, w - 1, h - 1, 3, fill=face, outline=(70, 84, 120) if state != 'DISABLED' else (150, 150, 150))
    d = 1 if state == 'PRESSED' else 0
    col = SYMBOL_COLOURS[key]
    if state == 'DISABLED':
        col = grey_of(col)
    SYMBOLS[key](c, 3 + d, 2.5 + d, 16, col)
    c.text(22 + (w - 22) / 2 + d, h / 2 + d, label, 8, (140, 140, 140) if state == 'DISABLED' else INK)
    img = c.shrink()
    if state == 'DISABLED':
        img = ImageOps.grayscale(img).convert('RGB')
    return img


def palette_tile(w, h):
    """The tab row's background; its colour table is the shared palette."""
    c = Canvas(w, h, TAB_BLUE)
    gradient(c, (128, 146, 184), TAB_BLUE)
    return c.shrink()


def background_tile(w, h, variant):
    base = (214, 220, 230) if variant == 0 else (226, 230, 236)
    c = Canvas(w, h, base)
    dot = (200, 208, 222) if variant == 0 else (214, 220, 230)
    for (px, py) in ((4, 4), (20, 12), (10, 22), (26, 28)):
        c.ellipse(px, py, px + 3, py + 3, fill=dot)
    return c.shrink()


def pattern(w, h):
    img = Image.new('RGB', (w, h), (214, 220, 230))
    for y in range(h):
        for x in range(w):
            if (x + y) % 4 == 0:
                img.putpixel((x, y), (196, 204, 220))
    return img


def splash(w, h):
    c = Canvas(w, h, DEEP_BLUE)
    gradient(c, (40, 52, 130), (105, 125, 165))
    for k, (fx, fy, mood, col) in enumerate(((36, 78, 'happy', YELLOW), (208, 70, 'normal', (255, 170, 120)),
                                               (120, 96, 'happy', (150, 220, 150)))):
        sym_face(c, fx, fy, 40, col, mood)
    c.rrect(70, 20, 250, 66, 10, fill=WHITE, outline=INK, width=2)
    c.poly([(110, 64), (96, 84), (126, 64)], fill=WHITE)
    c.text(160, 36, 'Quorin Chat', 20, DEEP_BLUE)
    c.text(160, 55, 'chat on every page', 9, INK, bold=False)
    c.text(w / 2, h - 14, 'Connecting...', 9, WHITE, bold=False)
    return c.shrink()


def state_strip(w, h):
    """Four frames: waiting, participating, observing, disconnected."""
    c = Canvas(w, h, PANE_GREY)
    f = h
    looks = [((255, 200, 40), 'hourglass'), ((60, 180, 80), 'in'), ((90, 140, 220), 'eye'), ((200, 60, 50), 'off')]
    for k, (col, kind) in enumerate(looks):
        x = k * f
        c.rrect(x + 1, 1, x + f - 2, f - 2, 4, fill=col, outline=INK)
        if kind == 'hourglass':
            c.poly([(x + 7, 5), (x + 17, 5), (x + 12, 12), (x + 17, 19), (x + 7, 19), (x + 12, 12)], fill=WHITE,
                   outline=INK)
        elif kind == 'in':
            c.line([(x + 6, 12), (x + 10, 17), (x + 18, 7)], WHITE, 3)
        elif kind == 'eye':
            c.ellipse(x + 4, 8, x + 20, 16, fill=WHITE, outline=INK)
            c.ellipse(x + 9, 9, x + 15, 15, fill=INK)
        else:
            c.line([(x + 7, 7), (x + 17, 17)], WHITE, 3)
            c.line([(x + 7, 17), (x + 17, 7)], WHITE, 3)
    return c.shrink()


def current_server(w, h):
    c = Canvas(w, h, WHITE)
    c.ellipse(1, 1, 15, 15, fill=(60, 180, 80), outline=INK)
    c.line([(4, 8), (7, 11), (12, 5)], WHITE, 2)
    return c.shrink()


def broadcast_default(w, h):
    c = Canvas(w, h, WHITE)
    gradient(c, (255, 250, 220), (255, 236, 170))
    c.rect(0, 0, w - 1, h - 1, outline=(200, 160, 60))
    c.poly([(12, 18), (30, 10), (30, 40), (12, 32)], fill=(215, 50, 40), outline=INK)
    c.rect(6, 18, 12, 32, fill=INK)
    c.text(40, 19, "What's Hot", 13, (180, 40, 30), anchor='lm')
    c.text(40, 35, 'News of the community', 9, INK, bold=False, anchor='lm')
    return c.shrink()


def banner_default(w, h):
    c = Canvas(w, h, WHITE)
    gradient(c, (70, 90, 170), (140, 160, 210))
    sym_face(c, 8, 22, 34, YELLOW, 'happy')
    c.text(84, 28, 'Quorin', 14, WHITE)
    c.text(84, 46, 'Chat', 14, YELLOW)
    c.text(w / 2, 74, 'meet on every page', 8, WHITE, bold=False)
    return c.shrink()


def tab_mark(w, h):
    c = Canvas(w, h, TRANSPARENT)
    c.ellipse(1, 1, 11, 11, fill=(230, 50, 40), outline=INK)
    c.text(6, 6.3, '!', 8, WHITE)
    return c.shrink()


def small_face(w, h, colour):
    c = Canvas(w, h, TRANSPARENT)
    if colour == 'yellow':
        sym_face(c, 0, 0, 12, YELLOW, 'happy')
    else:
        sym_face(c, 0, 0, 12, (190, 190, 190), 'normal', outline=(120, 120, 120))
    return c.shrink()


def list_box(w, h):
    c = Canvas(w, h, WHITE)
    c.rect(3, 3, 12, 12, fill=WHITE, outline=(110, 110, 110))
    c.line([(5.5, 7.5), (9.5, 7.5)], INK, 1)
    return c.shrink()


def list_icon(w, h, kind):
    c = Canvas(w, h, WHITE)
    if kind == 'tour':
        sym_bus(c, 0, 0, 16, YELLOW)
    elif kind == 'game':
        c.rrect(1, 3, 15, 13, 3, fill=(120, 120, 200), outline=INK)
        c.line([(4, 8), (7, 8)], WHITE, 1.2)
        c.line([(5.5, 6.5), (5.5, 9.5)], WHITE, 1.2)
        c.ellipse(10, 6, 12, 8, fill=(240, 60, 60))
        c.ellipse(11, 8.5, 13, 10.5, fill=(60, 200, 60))
    elif kind == 'seat_row':
        # Three seats side by side, seen from the front.
        for x in (1, 6, 11):
            c.rrect(x, 4, x + 4, 9, 1, fill=(200, 80, 80), outline=INK)
            c.rect(x, 9, x + 4, 12, fill=(160, 60, 60), outline=INK)
        c.line([(1, 14), (15, 14)], INK, 1)
    elif kind == 'pair':
        sym_face(c, 0, 3, 10, (150, 200, 255))
        sym_face(c, 6, 3, 10, YELLOW)
    else:
        col = (130, 220, 130) if kind == 'myself' else (255, 214, 64)
        c.ellipse(4, 1, 12, 9, fill=SKIN, outline=INK)
        c.rrect(2, 9, 14, 16, 3, fill=col, outline=INK)
    return c.shrink()


def avatar(w, h, mood):
    """A default avatar: a round-headed figure whose face shows the mood."""
    back = {'normal': (214, 226, 244), 'happy': (255, 240, 190), 'angry': (255, 208, 200),
            'sad': (206, 214, 236)}[mood]
    c = Canvas(w, h, back)
    shirt = {'normal': (70, 110, 200), 'happy': (230, 150, 40), 'angry': (200, 50, 40), 'sad': (90, 100, 140)}[mood]
    c.rrect(6, 40, w - 6, h + 6, 10, fill=shirt, outline=INK)
    c.rect(21, 34, 27, 42, fill=SKIN)
    face = SKIN if mood != 'angry' else (245, 160, 140)
    sym_face(c, 6, 2, 36, face, mood)
    c.arc((6, 2, 42, 38), 200, 340, (110, 70, 40), 5)
    if mood == 'sad':
        c.ellipse(11, 19, 14, 24, fill=(80, 150, 230))
    return c.shrink()


def avatar_placeholder(w, h, kind):
    c = Canvas(w, h, (226, 230, 236))
    c.ellipse(12, 6, 36, 30, fill=(196, 202, 212), outline=(140, 146, 160))
    c.rrect(8, 32, 40, 70, 8, fill=(196, 202, 212), outline=(140, 146, 160))
    if kind == 'loading':
        for k in range(8):
            a = math.radians(k * 45)
            shade = 80 + k * 18
            c.ellipse(24 + 9 * math.cos(a) - 2, 18 + 9 * math.sin(a) - 2, 24 + 9 * math.cos(a) + 2,
                      18 + 9 * math.sin(a) + 2, fill=(shade, shade, 200))
    else:
        c.text(24, 19, '?', 16, (110, 118, 136))
        c.rrect(8, 48, 40, 58, 2, fill=WHITE, outline=(140, 146, 160))
        c.text(24, 53, 'click', 6, INK, bold=False)
    return c.shrink()


def empty_seat(w, h):
    c = Canvas(w, h, (226, 230, 236))
    sym_seat(c, 2, 6, 20, (200, 200, 210))
    return c.shrink()


def cover(w, h):
    c = Canvas(w, h, (80, 86, 100))
    for k in range(-64, 64, 8):
        c.line([(k, 0), (k + 64, 64)], (100, 106, 124), 2)
    c.rrect(6, 24, 42, 40, 3, fill=(230, 230, 230), outline=INK)
    c.text(24, 32, 'busy', 8, INK)
    return c.shrink()


def bus(w, h, seats):
    c = Canvas(w, h, WHITE)
    body = YELLOW if seats == 2 else (255, 190, 60)
    top, bottom = h * 0.18, h * 0.78
    c.rrect(2, top, w - 2, bottom, 6, fill=body, outline=INK, width=1)
    windows = 2 if seats == 2 else 7
    span = (w - 14) / windows
    for k in range(windows):
        wx = 6 + k * span
        c.rrect(wx, top + 5, wx + span - 3, top + (bottom - top) * 0.5, 2, fill=(200, 230, 255), outline=INK)
        sym_face(c, wx + span / 2 - 5, top + 7, 9, SKIN)
    c.rect(2, bottom - 9, w - 2, bottom - 6, fill=(200, 60, 50))
    r = h * 0.13
    for wx in (w * 0.22, w * 0.78):
        c.ellipse(wx - r, bottom - r, wx + r, bottom + r, fill=INK)
        c.ellipse(wx - r / 2, bottom - r / 2, wx + r / 2, bottom + r / 2, fill=(180, 180, 180))
    return c.shrink()


def game_board(w, h):
    c = Canvas(w, h, WHITE)
    cell = (w - 8) / 4
    for i in range(4):
        for j in range(4):
            col = (60, 70, 165) if (i + j) % 2 else (230, 234, 245)
            c.rect(4 + i * cell, 4 + j * cell, 4 + (i + 1) * cell, 4 + (j + 1) * cell, fill=col)
    c.rect(4, 4, w - 4, h - 4, outline=INK)
    c.ellipse(6, 6, 4 + cell - 2, 4 + cell - 2, fill=(215, 50, 40), outline=INK)
    c.ellipse(4 + 2 * cell + 2, 4 + 3 * cell + 2, 4 + 3 * cell - 2, 4 + 4 * cell - 2, fill=YELLOW, outline=INK)
    return c.shrink()


def typing_mark(w, h, mask, size):
    """Three dots in a bubble; the mask is black where the mark is."""
    c = Canvas(w, h, WHITE if mask else TRANSPARENT)
    fill = BLACK if mask else WHITE
    c.rrect(0.5, 0.5, w - 1, h - 1, h / 3, fill=fill, outline=BLACK if mask else INK)
    if not mask:
        for k in range(3):
            cx = w * (0.25 + 0.25 * k)
            c.ellipse(cx - w * 0.07, h / 2 - w * 0.07, cx + w * 0.07, h / 2 + w * 0.07, fill=INK)
    img = c.shrink()
    if mask:
        img = img.point(lambda v: 0 if v < 128 else 255)
    return img


def participate(w, h, state):
    face = {'up': (215, 50, 40), 'pressed': (150, 30, 25), 'alternate': (255, 200, 40)}[state]
    c = Canvas(w, h, TRANSPARENT)
    c.rrect(1, 1, w - 2, h - 2, 8, fill=face, outline=INK, width=2)
    d = 1 if state == 'pressed' else 0
    c.text(w / 2 + d, h / 2 - 5 + d, 'PARTICIPATE', 10, WHITE if state != 'alternate' else INK)
    c.text(w / 2 + d, h / 2 + 9 + d, 'ask the stage', 7, WHITE if state != 'alternate' else INK, bold=False)
    return c.shrink()


def directory_strip(w, h):
    c = Canvas(w, h, TAB_BLUE)
    gradient(c, DEEP_BLUE, TAB_BLUE)
    sym_directory(c, 4, 2, 20, YELLOW)
    c.text(30, h / 2, 'Quick Directory', 10, WHITE, anchor='lm')
    return c.shrink()


def page_arrow(w, h, which, pressed):
    c = Canvas(w, h, (176, 190, 214) if pressed else (236, 240, 248))
    c.rect(0, 0, w - 1, h - 1, outline=INK)
    d = 1 if pressed else 0
    if which == 'prev':
        c.poly([(4 + d, 7.5 + d), (11 + d, 3 + d), (11 + d, 12 + d)], fill=INK)
    else:
        c.poly([(12 + d, 7.5 + d), (5 + d, 3 + d), (5 + d, 12 + d)], fill=INK)
    return c.shrink()


def tip_picture(w, h, kind):
    c = Canvas(w, h, WHITE)
    if kind == 'avatar':
        sym_face(c, 4, 4, 40, YELLOW, 'happy')
    else:
        sym_bus(c, 2, 6, 44, YELLOW)
    return c.shrink()


def bulb(w, h):
    c = Canvas(w, h, WHITE)
    c.ellipse(2, 2, 22, 22, fill=YELLOW, outline=INK)
    c.rect(8, 21, 16, 29, fill=(180, 180, 180), outline=INK)
    c.line([(9, 24), (15, 24)], INK, 1)
    c.line([(9, 26.5), (15, 26.5)], INK, 1)
    c.arc((6, 6, 18, 18), 200, 290, WHITE, 2)
    return c.shrink()


def leave_picture(w, h, kind):
    c = Canvas(w, h, WHITE)
    if kind == 'orb':
        c.ellipse(8, 4, w - 8, h - 4, fill=(90, 140, 220), outline=INK, width=2)
        c.arc((20, 4, w - 20, h - 4), 0, 360, (200, 225, 255), 1.5)
        c.line([(8, h / 2), (w - 8, h / 2)], (200, 225, 255), 1.5)
        c.text(w / 2, h / 2, 'Orb', 12, WHITE)
    else:
        c.rect(10, 6, w - 10, h - 2, fill=(80, 60, 40))
        c.poly([(12, 8), (w - 24, 14), (w - 24, h - 6), (12, h - 4)], fill=(180, 120, 70), outline=INK)
        c.ellipse(w - 32, h / 2, w - 28, h / 2 + 4, fill=YELLOW)
        c.poly([(w - 12, h / 2 - 6), (w - 2, h / 2 + 2), (w - 12, h / 2 + 10)], fill=(60, 180, 80))
    return c.shrink()


def seat_row_empty(w, h):
    c = Canvas(w, h, (120, 40, 40))
    c.rect(0, h - 4, w, h, fill=(90, 30, 30))
    return c.shrink()


def seat(w, h, kind):
    colours = {'mine': (60, 180, 80), 0: (200, 70, 60), 1: (70, 110, 200), 2: (230, 150, 40),
               3: (140, 80, 180), 4: (60, 160, 170)}
    c = Canvas(w, h, (120, 40, 40))
    c.ellipse(3, 2, 13, 12, fill=SKIN, outline=INK)
    c.rrect(1, 11, 15, h - 1, 3, fill=colours[kind], outline=INK)
    if kind == 'mine':
        c.line([(4, 17), (7, 20), (12, 14)], WHITE, 2)
    return c.shrink()


def seat_row_label(w, h):
    c = Canvas(w, h, (226, 230, 236))
    c.rect(0, 0, w - 1, h - 1, outline=(120, 40, 40))
    return c.shrink()


def auditorium_plan(w, h):
    """The floor plan behind the section selector: stage at the bottom."""
    c = Canvas(w, h, WHITE)
    c.rect(0, 0, w - 1, h - 1, outline=INK)
    for k in range(5):
        r = 60 + k * 26
        c.arc((w / 2 - r, h - 40 - r, w / 2 + r, h - 40 + r), 200, 340, (200, 200, 220), 12)
    c.rrect(w / 2 - 40, h - 34, w / 2 + 40, h - 8, 4, fill=(120, 40, 40), outline=INK)
    c.text(w / 2, h - 21, 'STAGE', 9, WHITE)
    return c.shrink()


def _strip(w, h, which):
    from draw_strips import strip_pixels
    img = Image.new('RGB', (w, h))
    img.putdata([c for row in strip_pixels(which) for c in row])
    return img


def folder_strip(w, h):
    return _strip(w, h, 'folders')


def drive_strip(w, h):
    return _strip(w, h, 'drives')


DRAWINGS = {name: fn for name, fn in globals().items() if callable(fn)}


# ------------------------------------------------------------------ files

def save_bitmap(img, path):
    """An uncompressed 8-bit BMP whose colour table is the shared palette."""
    p = to_palette(img)
    w, h = p.size
    stride = (w + 3) & ~3
    rows = []
    data = p.tobytes()
    for y in range(h - 1, -1, -1):
        rows.append(data[y * w:(y + 1) * w] + b'\0' * (stride - w))
    pixels = b''.join(rows)
    colour_table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 0, len(pixels), 2835, 2835, 256, 256)
    offset = 14 + len(info) + len(colour_table)
    head = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    if len(info) + len(colour_table) + len(pixels) > 50000:
        raise SystemExit('%s is too large for the program\'s picture loader' % path)
    with open(path, 'wb') as f:
        f.write(head + info + colour_table + pixels)


def cursor_image(kind):
    """32 x 32: 'B' black, 'W' white, None transparent; returns (image, hotspot)."""
    img = Image.new('RGBA', (32 * SS, 32 * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)

    def s(pts):
        return [(x * SS, y * SS) for x, y in pts]

    def arrow(dx=0, dy=0):
        pts = [(0, 0), (0, 16), (4, 12), (7, 19), (9, 18), (6, 11), (11, 11)]
        d.polygon(s([(x + dx, y + dy) for x, y in pts]), fill='white', outline='black', width=SS)

    hot = (0, 0)
    if kind == 'hand':
        d.rounded_rectangle(s([(7, 1), (11, 14)]), 2 * SS, fill='white', outline='black', width=SS)
        d.rounded_rectangle(s([(5, 10), (21, 24)]), 4 * SS, fill='white', outline='black', width=SS)
        for x in (11, 14, 17):
            d.line(s([(x + 0.5, 11), (x + 0.5, 15)]), fill='black', width=SS)
        d.rectangle(s([(8, 9), (10, 12)]), fill='white')
        hot = (9, 1)
    elif kind == 'avatar_pointer':
        arrow()
        d.ellipse(s([(14, 14), (26, 26)]), fill='white', outline='black', width=SS)
        d.ellipse(s([(17, 17), (19, 19)]), fill='black')
        d.ellipse(s([(21, 17), (23, 19)]), fill='black')
        d.arc(s([(17, 18), (23, 24)]), 20, 160, fill='black', width=SS)
    elif kind == 'section':
        d.ellipse(s([(4, 4), (26, 26)]), fill=None, outline='black', width=3 * SS)
        d.ellipse(s([(5, 5), (25, 25)]), fill=None, outline='white', width=SS)
        d.line(s([(15, 0), (15, 30)]), fill='black', width=SS)
        d.line(s([(0, 15), (30, 15)]), fill='black', width=SS)
        hot = (15, 15)
    else:
        arrow()
        if kind == 'drop_move':
            d.rectangle(s([(14, 16), (28, 28)]), fill='white', outline='black', width=SS)
            d.line(s([(21, 18), (21, 26)]), fill='black', width=SS)
            d.line(s([(17, 22), (25, 22)]), fill='black', width=SS)
        elif kind == 'drop_person':
            d.ellipse(s([(15, 13), (23, 21)]), fill='white', outline='black', width=SS)
            d.rounded_rectangle(s([(13, 21), (25, 30)]), 3 * SS, fill='white', outline='black', width=SS)
        elif kind == 'drop_group':
            for ox in (13, 21):
                d.ellipse(s([(ox, 14), (ox + 7, 21)]), fill='white', outline='black', width=SS)
                d.rounded_rectangle(s([(ox - 1, 21), (ox + 8, 29)]), 3 * SS, fill='white', outline='black',
                                    width=SS)
        elif kind == 'drop_seat':
            d.rounded_rectangle(s([(17, 13), (25, 22)]), 2 * SS, fill='white', outline='black', width=SS)
            d.rectangle(s([(14, 21), (28, 25)]), fill='white', outline='black', width=SS)
            d.line(s([(16, 25), (16, 30)]), fill='black', width=2 * SS)
            d.line(s([(26, 25), (26, 30)]), fill='black', width=2 * SS)
    img = img.resize((32, 32), Image.LANCZOS)
    return img, hot


def save_cursor(kind, path):
    """A monochrome 32 x 32 cursor file (XOR and AND masks)."""
    img, (hx, hy) = cursor_image(kind)
    xor_rows, and_rows = [], []
    for y in range(31, -1, -1):
        xor_bits = and_bits = 0
        for x in range(32):
            r, g, b, a = img.getpixel((x, y))
            opaque = a >= 128
            white = opaque and (r + g + b) / 3 >= 128
            xor_bits = (xor_bits << 1) | (1 if white else 0)
            and_bits = (and_bits << 1) | (0 if opaque else 1)
        xor_rows.append(struct.pack('>I', xor_bits))
        and_rows.append(struct.pack('>I', and_bits))
    info = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 1, 0, 0, 0, 0, 2, 0)
    colours = struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
    body = info + colours + b''.join(xor_rows) + b''.join(and_rows)
    head = struct.pack('<HHH', 0, 2, 1) + struct.pack('<BBBBHHII', 32, 32, 0, 0, hx, hy, len(body), 22)
    with open(path, 'wb') as f:
        f.write(head + body)


def icon_image(size):
    c = Canvas(size, size, (0, 0, 0))
    img = Image.new('RGBA', (size * SS, size * SS), (0, 0, 0, 0))
    c.img = img
    c.d = ImageDraw.Draw(img)
    u = size / 32
    c.rrect(2 * u, 3 * u, 30 * u, 23 * u, 5 * u, fill=(60, 70, 165, 255), outline=(20, 24, 60, 255))
    c.poly([(8 * u, 22 * u), (6 * u, 30 * u), (15 * u, 22 * u)], fill=(60, 70, 165, 255))
    sym_face(c, 8 * u, 5 * u, 16 * u, (255, 214, 64, 255), 'happy', outline=(20, 24, 60, 255))
    return img.resize((size, size), Image.LANCZOS)


def save_icon(path, image_of_size=None):
    """A program icon with 32 x 32 and 16 x 16 images, 32 bits a pixel with
    an AND mask; image_of_size(size) draws each (this program's by default)."""
    image_of_size = image_of_size or icon_image
    images = []
    for size in (32, 16):
        img = image_of_size(size)
        pixels = b''
        masks = b''
        stride = ((size + 31) // 32) * 4
        for y in range(size - 1, -1, -1):
            bits = 0
            for x in range(size):
                r, g, b, a = img.getpixel((x, y))
                pixels += struct.pack('<BBBB', b, g, r, a)
                bits = (bits << 1) | (1 if a < 128 else 0)
            masks += bits.to_bytes(size // 8, 'big') + b'\0' * (stride - size // 8)
        info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(pixels) + len(masks), 0, 0, 0, 0)
        images.append((size, info + pixels + masks))
    head = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b''
    for size, data in images:
        entries += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, 'wb') as f:
        f.write(head + entries + b''.join(d for _, d in images))


def contact_sheet(path):
    tiles = []
    for ident, name, fname, w, h, drawing, args in BITMAPS:
        tiles.append((ident, Image.open(os.path.join(HERE, fname)).convert('RGB')))
    for ident, name, fname, kind in CURSORS:
        img, _ = cursor_image(kind)
        back = Image.new('RGB', img.size, (255, 200, 200))
        back.paste(img, (0, 0), img)
        tiles.append((ident, back))
    tiles.append((128, Image.new('RGB', (32, 32), (255, 200, 200))))
    tiles[-1][1].paste(icon_image(32), (0, 0), icon_image(32))
    cols, cell_w = 8, 160
    rows = []
    row, row_h = [], 0
    for t in tiles:
        row.append(t)
        if len(row) == cols:
            rows.append(row)
            row = []
    if row:
        rows.append(row)
    heights = [max(max(t[1].size[1] * 2 for t in r), 40) + 16 for r in rows]
    sheet = Image.new('RGB', (cols * cell_w, sum(heights)), (255, 255, 255))
    d = ImageDraw.Draw(sheet)
    y = 0
    for r, rh in zip(rows, heights):
        for k, (ident, img) in enumerate(r):
            big = img.resize((min(img.size[0] * 2, cell_w - 4), img.size[1] * 2), Image.NEAREST)
            sheet.paste(big, (k * cell_w + 2, y + 14))
            d.text((k * cell_w + 2, y + 1), str(ident), fill=(0, 0, 0))
        y += rh
    sheet.save(path)


def main():
    for ident, name, fname, w, h, drawing, args in BITMAPS:
        img = DRAWINGS[drawing](w, h, *args)
        if img.size != (w, h):
            raise SystemExit('%s came out %r' % (name, img.size))
        save_bitmap(img, os.path.join(HERE, fname))
    for ident, name, fname, kind in CURSORS:
        save_cursor(kind, os.path.join(HERE, fname))
    for ident, name, fname in ICONS:
        save_icon(os.path.join(HERE, fname))
    if '--sheet' in sys.argv:
        contact_sheet(sys.argv[sys.argv.index('--sheet') + 1])


if __name__ == '__main__':
    main()
