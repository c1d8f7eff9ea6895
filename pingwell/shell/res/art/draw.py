#!/usr/bin/python3
"""Draws the tracker's pictures: the presence pictures of the status
indicator, the sign-in dialog's pictures, the palette tile, the member's own
picture, the program and notification-area icons and the people list's
drag cursor. It reuses the chat client's drawing kit and shared palette
(zures/art/draw.py).

    /usr/bin/python3 pingwell/shell/res/art/draw.py   # writes the files here

The output is committed, so building the program never runs this.
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, '..', '..', '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'zures', 'art'))
import draw as kit  # noqa: E402

INK = kit.INK
WHITE = kit.WHITE

# Presence pictures: 172 x 31, 8 bits a pixel (6396-byte resources).
PRESENCE = {
    143: ('offline', (150, 150, 150), 'Offline'),
    144: ('active', (40, 170, 60), 'Active'),
    145: ('hidden', (96, 112, 140), 'Hidden'),
    200: ('away', (240, 170, 40), 'Away'),
}
# Notification-area icons: 160 the normal look, 161 the other half of a blink.
TRAY = {160: (40, 120, 200), 161: (230, 90, 30)}


def presence(colour, label):
    c = kit.Canvas(172, 31, (200, 210, 225))
    kit.gradient(c, (200, 210, 225), (154, 166, 184))
    c.ellipse(2, 6, 19, 23, fill=colour, outline=INK)
    c.ellipse(6, 10, 10, 14, fill=WHITE)
    c.text(26, 15, label, 11, INK, anchor='lm')
    return c.shrink()


def sign_in_mark():
    c = kit.Canvas(22, 21, WHITE)
    kit.sym_face(c, 1, 0, 20, kit.YELLOW, 'happy')
    return c.shrink()


def logo():
    c = kit.Canvas(87, 35, WHITE)
    c.rrect(1, 3, 30, 31, 6, fill=(40, 120, 200), outline=INK)
    kit.sym_face(c, 5, 7, 20, kit.YELLOW, 'happy')
    c.text(58, 17, 'Pingwell', 11, INK)
    return c.shrink()


def palette_tile():
    c = kit.Canvas(32, 32, (200, 210, 225))
    for k in range(0, 32, 8):
        c.line([(0, k), (32, k)], (190, 200, 216), 1)
    return c.shrink()


def own_picture():
    c = kit.Canvas(64, 48, (200, 210, 225))
    kit.sym_face(c, 14, 6, 36, kit.YELLOW, 'happy')
    return c.shrink()


def tips_button(face, text_colour):
    c = kit.Canvas(60, 26, (200, 210, 225))
    c.rrect(1, 1, 58, 24, 6, fill=face, outline=INK)
    c.text(30, 13, 'OK', 11, text_colour, anchor='mm')
    return c.shrink()


def tips_top():
    c = kit.Canvas(272, 113, WHITE)
    kit.gradient(c, (236, 242, 252), (200, 214, 236))
    c.rrect(8, 10, 52, 54, 8, fill=(40, 120, 200), outline=INK)
    kit.sym_face(c, 14, 16, 32, kit.YELLOW, 'happy')
    c.text(64, 24, 'Welcome to Pingwell', 13, INK, anchor='lm')
    c.text(64, 46, 'See who is online at a glance.', 10, INK, anchor='lm')
    c.text(12, 78, 'Add people with People > Add,', 10, INK, anchor='lm')
    c.text(12, 96, 'then double-click a name to send a message.', 10, INK, anchor='lm')
    return c.shrink()


def tips_bottom():
    c = kit.Canvas(272, 143, WHITE)
    kit.gradient(c, (200, 214, 236), (236, 242, 252))
    c.text(12, 18, 'Right-click a person for more:', 10, INK, anchor='lm')
    c.text(20, 40, 'Member Profile, Go To Room, Launch.', 10, INK, anchor='lm')
    c.text(12, 66, 'Away? Your away message tells', 10, INK, anchor='lm')
    c.text(20, 86, 'people when you will be back.', 10, INK, anchor='lm')
    c.ellipse(224, 96, 260, 132, fill=(240, 170, 40), outline=INK)
    return c.shrink()


def tips_tile():
    c = kit.Canvas(16, 16, (214, 222, 236))
    c.line([(0, 15), (16, 15)], (196, 206, 224), 1)
    return c.shrink()


def banner_default():
    c = kit.Canvas(168, 33, WHITE)
    kit.gradient(c, (40, 120, 200), (20, 60, 140))
    kit.sym_face(c, 4, 4, 25, kit.YELLOW, 'happy')
    c.text(36, 16, 'Pingwell', 13, WHITE, anchor='lm')
    return c.shrink()


def banner_frame():
    c = kit.Canvas(170, 35, (20, 24, 60))
    return c.shrink()


def icon_image(size, colour):
    img = Image.new('RGBA', (size * kit.SS, size * kit.SS), (0, 0, 0, 0))
    c = kit.Canvas(size, size, (0, 0, 0))
    c.img = img
    c.d = ImageDraw.Draw(img)
    u = size / 16
    c.ellipse(0.5 * u, 0.5 * u, 15.5 * u, 15.5 * u, fill=colour + (255,), outline=(20, 24, 60, 255))
    c.ellipse(4 * u, 4 * u, 12 * u, 12 * u, fill=(255, 255, 255, 255))
    c.ellipse(6.5 * u, 6.5 * u, 9.5 * u, 9.5 * u, fill=colour + (255,))
    return img.resize((size, size), Image.LANCZOS)


def save_icon(path, colour):
    """32 x 32 and 16 x 16 images in the kit's icon format."""
    kit.save_icon(path, lambda size: icon_image(size, colour))


def main():
    for ident, (name, colour, label) in PRESENCE.items():
        kit.save_bitmap(presence(colour, label), os.path.join(HERE, '%d_presence_%s.bmp' % (ident, name)))
    kit.save_bitmap(sign_in_mark(), os.path.join(HERE, '478_sign_in_mark.bmp'))
    kit.save_bitmap(logo(), os.path.join(HERE, '159_logo.bmp'))
    kit.save_bitmap(palette_tile(), os.path.join(HERE, '346_palette.bmp'))
    kit.save_bitmap(own_picture(), os.path.join(HERE, '271_own_picture.bmp'))
    kit.save_bitmap(tips_button((40, 120, 200), WHITE), os.path.join(HERE, '232_tips_button.bmp'))
    kit.save_bitmap(tips_button((20, 70, 140), WHITE), os.path.join(HERE, '230_tips_button_pressed.bmp'))
    kit.save_bitmap(tips_button((170, 176, 186), (110, 110, 110)), os.path.join(HERE, '231_tips_button_disabled.bmp'))
    kit.save_bitmap(banner_default(), os.path.join(HERE, '203_banner_default.bmp'))
    kit.save_bitmap(banner_frame(), os.path.join(HERE, '204_banner_frame.bmp'))
    kit.save_bitmap(tips_top(), os.path.join(HERE, '234_tips_top.bmp'))
    kit.save_bitmap(tips_bottom(), os.path.join(HERE, '235_tips_bottom.bmp'))
    kit.save_bitmap(tips_tile(), os.path.join(HERE, '301_tips_tile.bmp'))
    kit.save_cursor('drop_person', os.path.join(HERE, '162_drag.cur'))
    save_icon(os.path.join(HERE, '128_pingwell.ico'), (60, 70, 165))
    for ident, colour in TRAY.items():
        save_icon(os.path.join(HERE, '%d_tray.ico' % ident), colour)


if __name__ == '__main__':
    main()
