"""Catalogue of the library's pictures: bitmaps (8 bits a pixel on the shared
palette, which bitmap 454 carries), cursors and the icon.

Bitmap entries: (id, name, file, width, height, drawing, arguments); the
drawing functions live in art/draw.py.
"""

# Command button row of the main window: (hot, normal, disabled, pressed).
COMMAND_BUTTONS = [
    ('back', 'Back', (442, 415, 384, 508)),
    ('forward', 'Forward', (443, 421, 388, 509)),
    ('stop', 'Stop', (444, 412, 393, 510)),
    ('reload', 'Reload', (445, 426, 392, 511)),
    ('home', 'Home', (446, 423, 390, 512)),
    ('tours', 'Tours', (519, 521, 520, 522)),
    ('private', 'Private', (523, 525, 524, 526)),
    ('directory', 'Directory', (325, 425, 391, 514)),
]
# The people frame's button row: (hot, normal, disabled, pressed).
PEOPLE_ROW_BUTTONS = [
    ('help', 'Help', (531, 530, 529, 528)),
    ('seat', 'Seat', (515, 517, 516, 518)),
]
# Image buttons of the people page: (up, pressed, alternate, disabled).
PEOPLE_PAGE_BUTTONS = [
    ('ignore', 'Ignore', 57, (507, 505, 236, 506)),
    ('identity', 'Identity', 69, (457, 458, 240, 459)),
    ('send_im', 'Send IM', 63, (455, 456, 252, 436)),
    ('pingwell', 'Launch Pingwell', 131, (249, 247, 248, 246)),
    ('locate', 'Locate', 56, (450, 464, 244, 466)),
]
ROW_STATES = ('HOT', 'NORMAL', 'DISABLED', 'PRESSED')
IMAGE_STATES = ('UP', 'PRESSED', 'ALTERNATE', 'DISABLED')

BITMAPS = []


def _add(ident, name, width, height, drawing, *args):
    BITMAPS.append((ident, name, '%d_%s.bmp' % (ident, name[4:].lower()), width, height, drawing, args))


for key, label, ids in COMMAND_BUTTONS + PEOPLE_ROW_BUTTONS:
    for state, ident in zip(ROW_STATES, ids):
        _add(ident, 'IDB_BUTTON_%s_%s' % (key.upper(), state), 52, 44, 'row_button', key, label, state)
for key, label, width, ids in PEOPLE_PAGE_BUTTONS:
    for state, ident in zip(IMAGE_STATES, ids):
        _add(ident, 'IDB_PEOPLE_%s_%s' % (key.upper(), state), width, 21, 'image_button', key, label, state)

_add(801, 'IDB_BUTTON_ROW_LOGO', 120, 44, 'row_logo')
_add(454, 'IDB_PALETTE', 64, 24, 'palette_tile')
_add(465, 'IDB_BACKGROUND', 32, 32, 'background_tile', 0)
_add(183, 'IDB_DIALOG_BACKGROUND', 32, 32, 'background_tile', 1)
_add(184, 'IDB_BUTTON_ROW_BACKGROUND', 16, 44, 'row_background')
_add(468, 'IDB_BUTTON_ROW_END', 94, 44, 'row_end')
_add(323, 'IDB_PATTERN', 8, 8, 'pattern')
_add(272, 'IDB_SPLASH', 280, 170, 'splash')
_add(266, 'IDB_STATE_STRIP', 4 * 24, 24, 'state_strip')
_add(267, 'IDB_CURRENT_SERVER', 16, 16, 'current_server')
_add(268, 'IDB_BROADCAST_DEFAULT', 200, 50, 'broadcast_default')
_add(498, 'IDB_BANNER_DEFAULT', 125, 90, 'banner_default')
_add(280, 'IDB_TAB_MARK', 12, 12, 'tab_mark')
_add(282, 'IDB_GESTURE_FACE', 12, 12, 'small_face', 'yellow')
_add(286, 'IDB_GESTURE_FACE_DISABLED', 12, 12, 'small_face', 'grey')
_add(278, 'IDB_LIST_BOX', 16, 16, 'list_box')
_add(275, 'IDB_LIST_TOUR', 16, 16, 'list_icon', 'tour')
_add(276, 'IDB_LIST_PERSON', 16, 16, 'list_icon', 'person')
_add(277, 'IDB_LIST_MYSELF', 16, 16, 'list_icon', 'myself')
_add(279, 'IDB_LIST_PAIR', 16, 16, 'list_icon', 'pair')
_add(440, 'IDB_LIST_GAME', 16, 16, 'list_icon', 'game')
_add(356, 'IDB_LIST_SEAT_ROW', 16, 16, 'list_icon', 'seat_row')
for ident, mood in ((481, 'normal'), (483, 'happy'), (482, 'angry'), (480, 'sad')):
    _add(ident, 'IDB_MOOD_' + mood.upper(), 48, 64, 'avatar', mood)
_add(484, 'IDB_AVATAR_NOT_LOADED', 48, 64, 'avatar_placeholder', 'manual')
_add(486, 'IDB_AVATAR_LOADING', 48, 64, 'avatar_placeholder', 'loading')
_add(485, 'IDB_EMPTY_SEAT', 24, 32, 'empty_seat')
_add(487, 'IDB_AVATAR_COVER', 48, 64, 'cover')
_add(265, 'IDB_BUS_SMALL', 48, 48, 'bus', 2)
_add(264, 'IDB_BUS_LARGE', 144, 64, 'bus', 11)
_add(318, 'IDB_GAME_DEFAULT', 48, 48, 'game_board')
_add(143, 'IDB_TYPING_MARK', 16, 12, 'typing_mark', False, 16)
_add(269, 'IDB_TYPING_MARK_MASK', 16, 12, 'typing_mark', True, 16)
_add(270, 'IDB_TYPING_MARK_SMALL', 10, 8, 'typing_mark', False, 10)
_add(271, 'IDB_TYPING_MARK_SMALL_MASK', 10, 8, 'typing_mark', True, 10)
_add(399, 'IDB_PARTICIPATE_PRESSED', 96, 44, 'participate', 'pressed')
_add(400, 'IDB_PARTICIPATE_UP', 96, 44, 'participate', 'up')
_add(401, 'IDB_PARTICIPATE_ALTERNATE', 96, 44, 'participate', 'alternate')
_add(438, 'IDB_DIRECTORY_STRIP', 300, 24, 'directory_strip')
_add(439, 'IDB_PREV_UP', 16, 15, 'page_arrow', 'prev', False)
_add(470, 'IDB_PREV_PRESSED', 16, 15, 'page_arrow', 'prev', True)
_add(469, 'IDB_NEXT_UP', 16, 15, 'page_arrow', 'next', False)
_add(449, 'IDB_NEXT_PRESSED', 16, 15, 'page_arrow', 'next', True)
_add(451, 'IDB_TIP_AVATAR', 48, 48, 'tip_picture', 'avatar')
_add(452, 'IDB_TIP_TOUR', 48, 48, 'tip_picture', 'tour')
_add(453, 'IDB_TIP_BULB', 24, 32, 'bulb')
_add(477, 'IDB_LEAVE_ORB', 81, 71, 'leave_picture', 'orb')
_add(478, 'IDB_LEAVE_DOOR', 68, 71, 'leave_picture', 'door')
_add(347, 'IDB_SEAT_ROW_EMPTY', 16, 24, 'seat_row_empty')
_add(348, 'IDB_AUDITORIUM_PLAN', 187, 260, 'auditorium_plan')
_add(350, 'IDB_SEAT_ROW_LABEL', 60, 24, 'seat_row_label')
_add(351, 'IDB_SEAT_MINE', 16, 24, 'seat', 'mine')
for number, ident in enumerate((408, 404, 405, 406, 407)):
    _add(ident, 'IDB_SEAT_TAKEN_%d' % number, 16, 24, 'seat', number)
# The avatar gallery's folder tree and drive list (drawn by draw_strips.py).
_add(292, 'IDB_FOLDER_STRIP', 32, 16, 'folder_strip')
_add(293, 'IDB_DRIVE_STRIP', 64, 16, 'drive_strip')

BITMAPS.sort()

# Cursors: (id, name, file, drawing).
CURSORS = [
    (258, 'IDC_HAND_POINTER', '258_hand.cur', 'hand'),
    (260, 'IDC_DROP_INTO_GROUP', '260_drop_group.cur', 'drop_group'),
    (261, 'IDC_DROP_ON_PERSON', '261_drop_person.cur', 'drop_person'),
    (262, 'IDC_DROP_MOVE', '262_drop_move.cur', 'drop_move'),
    (263, 'IDC_AVATAR', '263_avatar.cur', 'avatar_pointer'),
    (442, 'IDC_DROP_ON_SEAT', '442_drop_seat.cur', 'drop_seat'),
    (464, 'IDC_SECTION', '464_section.cur', 'section'),
]

ICONS = [(128, 'IDI_MAINFRAME', '128_quorin.ico')]
