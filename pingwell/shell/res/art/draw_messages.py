#!/usr/bin/python3
"""Draws the pictures of the tracker's message and conference windows, Send Message dialog
and people panel buttons with the chat client's drawing kit
(zures/art/draw.py): picture buttons in their up, pressed and hover looks
on the transparent grey RGB(192, 192, 192), the banner placeholder, the
window background tile.

    /usr/bin/python3 pingwell/shell/res/art/draw_messages.py

The output is committed, so building the program never runs this.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, '..', '..', '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'zures', 'art'))
import draw as kit  # noqa: E402

INK = kit.INK
WHITE = kit.WHITE
CLEAR = (192, 192, 192)
FACES = {'up': (40, 120, 200), 'down': (20, 70, 140), 'hover': (70, 150, 225)}

# id: (file name, width, height, label, look)
BUTTONS = {
    179: ('respond_up', 65, 22, 'Respond', 'up'), 181: ('respond_down', 65, 22, 'Respond', 'down'),
    173: ('respond_hover', 65, 22, 'Respond', 'hover'),
    252: ('cancel_up', 62, 21, 'Cancel', 'up'), 254: ('cancel_down', 62, 21, 'Cancel', 'down'),
    253: ('cancel_hover', 62, 21, 'Cancel', 'hover'),
    246: ('send_up', 64, 21, 'Send', 'up'), 248: ('send_down', 64, 21, 'Send', 'down'),
    247: ('send_hover', 64, 21, 'Send', 'hover'),
    190: ('add_up', 51, 21, 'Add', 'up'), 188: ('add_down', 51, 21, 'Add', 'down'),
    189: ('add_hover', 51, 21, 'Add', 'hover'),
    214: ('conference_up', 89, 21, 'Conference', 'up'), 202: ('conference_down', 89, 21, 'Conference', 'down'),
    213: ('conference_hover', 89, 21, 'Conference', 'hover'),
    170: ('dlg_send_up', 57, 24, 'Send', 'up'), 172: ('dlg_send_down', 57, 24, 'Send', 'down'),
    175: ('dlg_send_hover', 57, 24, 'Send', 'hover'),
    180: ('dlg_cancel_up', 53, 24, 'Cancel', 'up'), 171: ('dlg_cancel_down', 53, 24, 'Cancel', 'down'),
    174: ('dlg_cancel_hover', 53, 24, 'Cancel', 'hover'),
    # The conference window's Invite.
    209: ('invite_up', 104, 21, 'Invite', 'up'), 208: ('invite_down', 104, 21, 'Invite', 'down'),
    210: ('invite_hover', 104, 21, 'Invite', 'hover'),
    # The invitation window's Join, Respond and Cancel.
    217: ('join_up', 44, 21, 'Join', 'up'), 215: ('join_down', 44, 21, 'Join', 'down'),
    216: ('join_hover', 44, 21, 'Join', 'hover'),
    222: ('invite_respond_up', 103, 21, 'Respond', 'up'), 223: ('invite_respond_down', 103, 21, 'Respond', 'down'),
    221: ('invite_respond_hover', 103, 21, 'Respond', 'hover'),
    220: ('invite_cancel_up', 63, 21, 'Cancel', 'up'), 218: ('invite_cancel_down', 63, 21, 'Cancel', 'down'),
    219: ('invite_cancel_hover', 63, 21, 'Cancel', 'hover'),
    # Disabled looks of the buttons that can be disabled.
    191: ('add_off', 51, 21, 'Add', 'off'), 192: ('conference_off', 89, 21, 'Conference', 'off'),
    249: ('send_off', 64, 21, 'Send', 'off'), 176: ('dlg_send_off', 57, 24, 'Send', 'off'),
    # The people panel's Add, Send IM and Search: up, pressed, disabled.
    155: ('panel_add_up', 36, 24, 'Add', 'up'), 156: ('panel_send_up', 44, 24, 'Send IM', 'up'),
    157: ('panel_search_up', 44, 24, 'Search', 'up'),
    455: ('panel_add_down', 36, 24, 'Add', 'down'), 456: ('panel_send_down', 44, 24, 'Send IM', 'down'),
    457: ('panel_search_down', 44, 24, 'Search', 'down'),
    458: ('panel_send_off', 44, 24, 'Send IM', 'off'), 459: ('panel_search_off', 44, 24, 'Search', 'off'),
}


def button(w, h, label, look):
    c = kit.Canvas(w, h, CLEAR)
    face = FACES.get(look, (170, 176, 186))
    ink = WHITE if look != 'off' else (110, 110, 110)
    c.rrect(0, 0, w - 1, h - 1, 6, fill=face, outline=INK)
    c.text(w / 2 + (1 if look == 'down' else 0), h / 2 + (1 if look == 'down' else 0), label, 10, ink)
    return c.shrink()


def banner_area():
    c = kit.Canvas(360, 45, WHITE)
    kit.gradient(c, (236, 242, 252), (200, 214, 236))
    kit.sym_face(c, 8, 6, 32, kit.YELLOW, 'happy')
    c.text(52, 22, 'Pingwell messages', 13, INK, anchor='lm')
    return c.shrink()


def drag_strip():
    # The Invite to Conference dialog's hint above its people list.
    c = kit.Canvas(131, 10, (214, 222, 236))
    c.text(2, 5, 'Drag names here to add people', 8, INK, bold=False, anchor='lm')
    return c.shrink()


def background_tile():
    c = kit.Canvas(16, 16, (214, 222, 236))
    c.line([(0, 15), (16, 15)], (204, 212, 228), 1)
    return c.shrink()


def main():
    for ident, (name, w, h, label, look) in BUTTONS.items():
        kit.save_bitmap(button(w, h, label, look), os.path.join(HERE, '%d_%s.bmp' % (ident, name)))
    kit.save_bitmap(banner_area(), os.path.join(HERE, '151_banner_area.bmp'))
    kit.save_bitmap(banner_area(), os.path.join(HERE, '182_banner.bmp'))
    kit.save_bitmap(background_tile(), os.path.join(HERE, '169_message_tile.bmp'))
    kit.save_bitmap(drag_strip(), os.path.join(HERE, '211_drag_names.bmp'))


if __name__ == '__main__':
    main()
