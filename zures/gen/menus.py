"""Menus of the chat client.

A menu is (id, name, popups); a popup is (text, items); an item is
(command, text), None for a separator, or a nested popup (text, items).
The main menu's order matters: the program inserts and deletes popups by
position (Guided Tours and Games at 4 and 5, Tools at 6, the Return menu
after View at 9).
"""

SEP = None

GUIDED_TOURS = ('Guided &Tours', [
    (32789, '&Guide a Tour'),
    (32777, '&Set Up Tour...'),
    SEP,
    (32817, 'S&ynchronize with Tour'),
])

GAMES = ('&Games', [
    (32833, '&Start a Game...'),
    (32864, 'S&ynchronize with Game'),
])

AUDITORIUM = ('&Auditorium', [
    (32782, '&Enter Stage'),
    (32835, '&Participate...'),
    (32836, '&Download Transcript'),
    SEP,
    (32844, '&Seat Map...'),
    (32854, '&Find Me a Seat'),
    SEP,
    (61255, '&Event Invitee Selection'),
    (32843, '&Slide Show'),
    (32866, '&UnInvite all Guests'),
])

LAYOUT = ('Layout', [
    (32847, 'Classic'),
    (32848, '&Orb Classic'),
    (32849, 'Avatars &Only'),
    (32850, '&Browser Only'),
])

MAIN_MENU = [
    ('&File', [
        (32859, '&Open Location...'),
        (32851, '&Back to Orb'),
        SEP,
        (32798, '&Close Instant Message'),
        (32790, '&Save Dialog As...'),
        SEP,
        (57665, 'E&xit'),
    ]),
    ('&Edit', [
        (57643, '&Undo\tCtrl+Z'),
        SEP,
        (57635, 'Cu&t\tCtrl+X'),
        (57634, '&Copy\tCtrl+C'),
        (57637, '&Paste\tCtrl+V'),
        SEP,
        (57633, 'Clear &All'),
    ]),
    ('&Go', [
        (32782, '&Enter Chat Room'),
        SEP,
        (32629, '&Back'),
        (32630, '&Forward'),
        (32631, '&Home'),
        (32632, '&Reload'),
        (32634, '&Stop Loading'),
    ]),
    ('A&vatars', [
        (32775, '&Edit Identity...'),
        SEP,
        (32779, '&Show Avatars'),
        (32805, 'Show Large &Avatars'),
    ]),
    GUIDED_TOURS,
    GAMES,
    ('T&ools', [
        (32787, '&Community Servers...'),
        SEP,
        (32797, 'Send an &Instant Message\tCtrl+I'),
        (32810, '&Locate...\tCtrl+L'),
        (32874, '&Quick Directory'),
        (32895, 'C&hat Rooms'),
        SEP,
        (32868, '&Event Management'),
        (32772, 'Start &Audio/Video...'),
        (32778, '&Preferences...'),
        SEP,
        (32896, '&Help'),
    ]),
    ('Fa&vorite Places', [
        (32855, 'Add To Favorites'),
        (32856, 'Organize Favorites...'),
        SEP,
        (32832, '&Directory...'),
    ]),
    ('&View', [
        (32847, 'Classic'),
        (32848, '&Orb Classic'),
        (32849, 'Avatars &Only'),
        (32850, '&Browser Only'),
        SEP,
        (32837, 'Show &My Row'),
        SEP,
        (32828, '&Reset Layout'),
        (32829, '&Save Layout'),
    ]),
    # The server names the partner links; the program renames these items.
    ('&Links', [(32882 + n, 'OPEN_%d' % n) for n in range(11)]),
    ('&Help', [
        (32827, 'Quorin Chat &Help'),
        (32826, '&Release Notes'),
        (32870, 'Tip of the &Day...'),
        SEP,
        (32780, '&About Quorin Chat...'),
    ]),
]

MENUS = [
    (128, 'IDR_MAINFRAME', MAIN_MENU),
    (250, 'IDR_TRANSCRIPT_MENU', [('Transcript', [
        (57634, 'Copy\tCtrl+C'),
        (57633, 'Clear All'),
        SEP,
        (32790, 'Save as...'),
    ])]),
    (251, 'IDR_BUS_MENU', [('Bus', [
        (32795, 'Join Tour'),
        (32781, 'Retrieve Picture'),
    ])]),
    (252, 'IDR_MYSELF_MENU', [('Myself', [
        (32775, '&Edit Identity...'),
        SEP,
        (32782, 'L&eave Chat Room'),
        (32789, '&Guide a Tour'),
        (32833, '&Start a Game...'),
    ])]),
    (253, 'IDR_PERSON_MENU', [('Person', [
        (32801, '&Identity...'),
        (32783, 'Send Instant &Message...'),
        (32784, '&Alert'),
        (32831, '&Call'),
        (32809, 'I&gnore'),
        (32781, '&Retrieve Picture'),
        (32820, 'Eject from My Tour'),
        (32858, 'Send &File...'),
        SEP,
        (32898, 'Add Person To Pingwell'),
    ])]),
    (254, 'IDR_INPUT_MENU', [('Edit', [
        (57643, '&Undo\tCtrl+Z'),
        SEP,
        (57635, 'Cu&t\tCtrl+X'),
        (57634, '&Copy\tCtrl+C'),
        (57637, '&Paste\tCtrl+V'),
        SEP,
        (57633, 'Clear &All'),
    ])]),
    (255, 'IDR_INDICATOR_MENU', [('Indicator', [
        (32782, '&Enter Chat Room'),
        (32787, '&Community Servers...'),
    ])]),
    (256, 'IDR_CHAT_TAB_MENU', [('Chat', [
        (32821, 'Close IM'),
        (32822, 'Leave Room'),
        (32825, 'Leave Tour'),
        (32637, 'Leave Game'),
        SEP,
        (32823, 'Explode'),
        (32824, 'Save As...'),
    ])]),
    # "Speak Loud" (32842) is appended by the program for hosts only.
    (358, 'IDR_SEAT_ROW_MENU', [('Row', [
        (32839, 'Leave Row'),
        (32841, 'Who Sits &Here'),
    ])]),
    (428, 'IDR_EMPTY_SEAT_MENU', [('Seat', [(32853, '&Choose This Seat')])]),
    (430, 'IDR_FAVORITES_MENU', [('Favorites', [
        (32855, 'Add to Favorites'),
        (32856, 'Organize Favorites...'),
        SEP,
    ])]),
    (434, 'IDR_LAYOUT_MENU', [LAYOUT]),
    (439, 'IDR_GAME_MENU', [('Game', [
        (32638, 'Show Game Details...'),
        (32781, 'Retrieve Picture'),
        SEP,
        (32669, 'Sit Here'),
        ('Join Game As', [(32644 + n, 'Slot %d' % (n + 1)) for n in range(20)]),
    ])]),
    (440, 'IDR_TOURS_MENU', [GUIDED_TOURS]),
    (441, 'IDR_GAMES_MENU', [GAMES]),
    (442, 'IDR_AUDITORIUM_MENU', [AUDITORIUM]),
    (479, 'IDR_RETURN_MENU', [('&Return', [(32865, '&Return to Orb')])]),
    (527, 'IDR_TOURS_BUTTON_MENU', [GUIDED_TOURS]),
]

# Keys of accelerator table 128: (key, modifiers, command).
ACCELERATORS = [
    ('"C"', 'VIRTKEY, CONTROL', 57634), ('VK_INSERT', 'VIRTKEY, CONTROL', 57634),
    ('"V"', 'VIRTKEY, CONTROL', 57637), ('VK_INSERT', 'VIRTKEY, SHIFT', 57637),
    ('"X"', 'VIRTKEY, CONTROL', 57635), ('VK_DELETE', 'VIRTKEY, SHIFT', 57635),
    ('"Z"', 'VIRTKEY, CONTROL', 57643), ('VK_BACK', 'VIRTKEY, ALT', 57643),
    ('"I"', 'VIRTKEY, CONTROL', 32797),
    ('"L"', 'VIRTKEY, CONTROL', 32897),
    ('"N"', 'VIRTKEY, CONTROL', 57600),
    ('"O"', 'VIRTKEY, CONTROL', 57601),
    ('"S"', 'VIRTKEY, CONTROL', 57603),
    ('VK_F1', 'VIRTKEY', 57670), ('VK_F1', 'VIRTKEY, SHIFT', 57669),
    ('VK_F6', 'VIRTKEY', 57680), ('VK_F6', 'VIRTKEY, SHIFT', 57681),
]
