"""Dialog templates of the chat client, laid out by layout.py.

Each entry: (id, tag, caption, style, rows, options). Control names become
IDC_<tag>_<name> in the id header; IDOK and IDCANCEL keep their own names.
"""
from layout import (Button, Check, Column, Combo, Edit, Frame, Gap, Group, Icon, Label,
                    ListBox, MultiEdit, Radio, Right, Text, Control, LINE_H, TEXT_H)

OWNER_DRAWN = 'BS_OWNERDRAW | WS_TABSTOP'


def Owner(text, id, w, h=14, name=''):
    c = Control('PUSHBUTTON', id, text, w, h, style=OWNER_DRAWN, name=name)
    return c


def ReadOnly(id, w, h, name=''):
    return Edit(id, w, h, style='ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL',
                name=name)


def Ok(text='OK', default=True):
    return Button(text, 1, default=default, name='IDOK')


def Cancel(text='Cancel'):
    return Button(text, 2, name='IDCANCEL')


W = 62  # label column of the form dialogs

DIALOGS = [
    (100, 'ABOUT', 'About Quorin Chat', 'modal', [
        [Icon(128), Column([
            [Text(1008, 180, name='VERSION')],
            [Text(1011, 180, name='CREATED')],
            [Text(1205, 180, name='BUILD')],
            [Label('Chat on every page of the web.', 180)],
        ])],
        Right(Ok()),
    ]),
    (101, 'SERVERS', 'Community Servers', 'modal', [
        [ListBox(1087, 150, 96, name='LIST',
                 style='LBS_SORT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | '
                       'LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP'),
         Column([[Button('&Connect', 1, 60, default=True, name='IDOK')],
                 [Gap(0, 2)],
                 [Button('&Add ', 1089, 60, name='ADD')],
                 [Button('&Modify', 1093, 60, name='MODIFY')],
                 [Button('&Remove', 1097, 60, name='REMOVE')],
                 [Button('&Set Default', 1022, 60, name='SET_DEFAULT')]])],
        [Label(' Community name:', W), Edit(1098, 150 - W - 4, name='NAME')],
        [Label(' Server address:', W), Edit(1088, 150 - W - 4, name='ADDRESS')],
        Right(Button('OK', 1115, name='CLOSE'), Cancel()),
    ]),
    (102, 'WARNING', 'Warning to ', 'modal', [
        [Text(1048, 200, 40, name='RECEIVED')],
        [MultiEdit(1108, 200, 52, name='TEXT')],
        Right(Ok(), Cancel()),
    ]),
    (103, 'CARD', 'Identity', 'modeless', [
        [Text(1083, 200, 10, center=True, name='HEADING')],
        [Frame(1005, 34, 42, name='PICTURE'), Column([
            [Label('Nickname:', 40, id=1023, name='NICKNAME_LABEL'), Text(1014, 120, name='NICKNAME')],
            [Label('Name:', 40, id=1009, name='NAME_LABEL'), Text(1015, 120, name='NAME')],
            [Label('Location:', 40, id=1012, name='LOCATION_LABEL'), Text(1017, 120, name='LOCATION')],
            [Label('Email:', 40, id=1013, name='EMAIL_LABEL'), Text(1020, 120, name='EMAIL')],
        ])],
        [Check('Ignore ', 1037, name='IGNORE')],
        Right(Button('Send IM', 1038, 46, name='SEND_IM'), Button('More Info', 1068, 46, name='MORE_INFO'),
              Button('IP Address', 1049, 46, name='IP_ADDRESS'), Button('Close', 2, 46, name='IDCANCEL')),
    ]),
    (104, 'PANE', None, 'child', [
        [ReadOnly(1106, 220, 90, name='TRANSCRIPT')],
        [Edit(1105, 150, name='INPUT'), Owner('Gestures', 1108, 30, 12, name='GESTURES'),
         Owner('Send', 1107, 32, 12, name='SEND')],
        [Owner('Make Tab', 1113, 40, 12, name='MAKE_TAB')],
    ]),
    (105, 'BROADCAST', 'Quorin Chat Broadcast Extension', 'modal', [
        [Group('Graphic', [
            [Label('File:', 24), Edit(1114, 180, style='ES_AUTOHSCROLL | ES_READONLY', name='PICTURE_FILE'),
             Button('Browse...', 1118, 44, name='BROWSE')],
            [Label('URL:', 24), Edit(1116, 228, name='PICTURE_URL')],
        ])],
        [Group('Message', [
            [Label('Text:', 24), MultiEdit(1111, 228, 32, name='TEXT')],
            [Label('URL:', 24), Edit(1112, 228, name='TEXT_URL')],
        ])],
        [Group('Type', [
            [Check("Ad. on What'sHot Tab", 1201, 90, name='ON_WHATS_HOT')],
            [Check('Ad. on Content', 1202, 90, name='ON_CONTENT')],
            [Check('Ad. on Monitor', 1203, 90, name='ON_MONITOR')],
        ], w=102),
         Group('Entry', [
             [Check('Blink', 1192, 60, name='BLINK')],
             [Label('Time:', 20), Edit(1193, 30, style='ES_NUMBER', name='ENTRY_TIME')],
         ], w=72),
         Group('Exit', [
             [Check('Permanent', 1194, 60, name='PERMANENT')],
             [Label('Time:', 20), Edit(1195, 30, style='ES_NUMBER', name='EXIT_TIME')],
         ], w=72)],
        [Check('Non-Rectangular', 1196, 80, name='NON_RECTANGULAR'),
         Check('Send Upon Connection', 1010, 100, name='SEND_ON_CONNECT')],
        Right(Button('Preview', 1119, default=True, name='PREVIEW'), Button('&Send', 1, name='IDOK'),
              Cancel()),
    ]),
    (106, 'MY_AVATAR', None, 'child', [
        [Group('My Avatar', [
            [Frame(1005, 32, 40, name='PICTURE')],
            [Label('Libraries:', 50)],
            [Radio('Stock', 1056, 50, first=True, name='STOCK')],
            [Radio('Personal', 1057, 50, name='PERSONAL')],
            [Button('Change...', 1004, 50, name='CHANGE')],
        ], w=64)],
    ]),
    (107, 'GALLERY', 'Avatar Gallery', 'modal', [
        [Label('File Name:', 40, id=1041, name='FILE_LABEL'), Text(1019, 200, name='FILE_NAME')],
        [ListBox(1078, 244, 100, name='PICTURES',
                 style='LBS_SORT | LBS_OWNERDRAWFIXED | LBS_MULTICOLUMN | LBS_NOINTEGRALHEIGHT | '
                       'LBS_NOTIFY | WS_HSCROLL | WS_TABSTOP'),
         Column([
             [Label('Directories:', 90, id=1039, name='FOLDERS_LABEL')],
             [Text(1040, 90, name='FOLDER')],
             [Frame(1079, 90, 50, visible=True, sunken=True, name='FOLDER_TREE')],
             [Label('Drives:', 90, id=1042, name='DRIVES_LABEL')],
             [Combo(1080, 90, name='DRIVES',
                    style='CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP')],
         ])],
        Right(Button('Customize >>', 1081, name='CUSTOMIZE'), Ok(), Cancel()),
    ]),
    (108, 'PLACES_PAGE', None, 'child', [
        [Frame(1016, 220, 110, visible=True, sunken=True, name='LIST')],
        [Button('Prev', 1186, 30, name='PREV'), Button('Next', 1187, 30, name='NEXT'), Gap(18),
         Button('Go', 1021, 42, name='GO'), Button('Search', 1123, 42, name='SEARCH'),
         Button('Make', 1124, 50, name='MAKE')],
    ]),
    (109, 'LOCATE', 'Locate', 'modeless', [
        [Label('Search for:', 40), Edit(1024, 130, name='TEXT'), Button('Locate', 1, default=True, name='IDOK')],
        [Gap(40), Check('Exact Match', 1026, 60, name='EXACT'), Check('Case Sensitive', 1027, 66, name='CASE'),
         Button('Stop', 1002, name='STOP')],
        [Frame(1028, 224, 80, visible=True, sunken=True, name='RESULTS'),
         Column([[Button('New Search', 1003, name='NEW_SEARCH')]])],
        [Button('Send IM', 1030, name='SEND_IM'), Button('Go to Place', 1031, name='GO_TO_PLACE'),
         Button('View Identity', 1033, name='IDENTITY')],
    ]),
    (110, 'PEOPLE_PAGE', None, 'child', [
        [Frame(-1, 130, 250, visible=False)],
        [Button('Ignore', 1144, 36, name='IGNORE'), Button('Send IM', 1030, 40, name='SEND_IM'),
         Button('Identity', 1032, 44, name='IDENTITY')],
        [Button('Locate', 1176, 36, name='LOCATE')],
    ]),
    (115, 'SEND_IM', 'Send Instant Message', 'modeless', [
        [Label('To:', 16), Edit(1029, 150, name='TO'), Button('Available?', 1001, 50, name='AVAILABLE')],
        [MultiEdit(1108, 224, 56, name='MESSAGE')],
        Right(Owner('Gestures', 1109, 32, 14, name='GESTURES'), Owner('Send', 1, 50, 14, name='IDOK'),
              Cancel()),
    ]),
    (116, 'DURATION', 'Duration', 'modal', [
        [Label('Duration:', 40), ListBox(1046, 80, 40, name='CHOICES'),
         Column([[Label('Minutes:', 30)], [Edit(1047, 40, style='ES_AUTOHSCROLL', name='MINUTES')]])],
        [Label('Reason:', 40), MultiEdit(1179, 158, 30, name='COMMENT')],
        Right(Ok(), Cancel()),
    ]),
    (118, 'TOUR_SETUP', 'Tour Setup', 'modal', [
        [Label('Tour size:', 40), Radio('2 Avatars', 1050, 50, first=True, name='SMALL'),
         Radio('11 Avatars', 1051, 54, name='LARGE')],
        [Label('Tour name:', 40), Edit(1006, 160, name='NAME')],
        [Frame(1117, 204, 60, visible=True, sunken=True, name='BUS')],
        [Button('Change...', 1004, name='CHANGE'), Gap(42), Ok(), Cancel()],
    ]),
    (119, 'IM_TAB', None, 'child', [
        [ReadOnly(1106, 220, 70, name='TRANSCRIPT')],
        [Edit(1105, 150, name='INPUT'), Owner('Gestures', 1108, 30, 12, name='GESTURES'),
         Owner('Send', 1107, 32, 12, name='SEND')],
        [Owner('Make Tab', 1113, 40, 12, name='MAKE_TAB'), Gap(80),
         Owner('Respond', 1110, 46, 12, name='RESPOND'), Owner('Cancel', 2, 40, 12, name='IDCANCEL')],
    ]),
    (120, 'ABOUT_ME', 'About Me', 'page', [
        [Label('Gender:', W, id=-1), Edit(1058, 150, name='GENDER')],
        [Label('Hobbies:', W), Edit(1061, 150, name='HOBBIES')],
        [Label('Occupation:', W), Edit(1064, 150, name='OCCUPATION')],
        [Label('Personal Quote:', W), MultiEdit(1065, 150, 40, name='QUOTE')],
    ]),
    (121, 'BASIC_INFO', 'Basic Info', 'page', [
        [Label('Nickname:', W), Edit(1083, 150, name='NICKNAME')],
        [Label('Name:', W), Edit(1066, 150, name='NAME')],
        [Label('Location:', W), Edit(1067, 150, name='LOCATION')],
        [Label('Email:', W), Edit(1082, 150, name='EMAIL')],
    ]),
    (122, 'MORE_INFO', 'More Info', 'modeless', [
        [Text(1083, 220, 10, center=True, name='HEADING')],
        [Frame(1005, 34, 42, name='PICTURE'), Column([
            [Label('Gender:', 56, id=1069, name='GENDER_LABEL'), Text(1076, 120, name='GENDER')],
            [Label('Hobbies:', 56, id=1070, name='HOBBIES_LABEL'), Text(1075, 120, 16, name='HOBBIES')],
            [Label('Occupation:', 56, id=1071, name='OCCUPATION_LABEL'), Text(1074, 120, name='OCCUPATION')],
            [Label('Personal Quote:', 56, id=1072, name='QUOTE_LABEL'), Text(1073, 120, 24, name='QUOTE')],
        ])],
    ]),
    (123, 'FOLDERS', 'Folders', 'page', [
        [Label('Stock Avatar Gallery:', 86), Edit(1102, 150, name='STOCK')],
        [Label('Personal Avatar Gallery:', 86), Edit(1059, 150, name='PERSONAL')],
        [Label('Tour Vehicle Gallery:', 86), Edit(1104, 150, name='TOURS')],
        [Label('Gesture Gallery:', 86), Edit(1062, 150, name='GESTURES')],
        [Label('Community file pathname:', 86), Edit(1101, 150, name='LIST_FILE'),
         Button('Browse...', 1092, 40, name='BROWSE_LIST_FILE')],
        [Label('Favorite places list file:', 86), Edit(1132, 150, name='FAVORITES'),
         Button('Browse...', 1133, 40, name='BROWSE_FAVORITES')],
        [Group('Web browser', [
            [Label('Browser file pathname:', 80, visible=False), Edit(1052, 150, name='BROWSER', visible=False),
             Button('Browse...', 1053, 40, name='BROWSE_BROWSER', visible=False)],
        ], id=-1)],
    ]),
    (124, 'GENERAL', 'General', 'page', [
        [Check('Enter the room automatically when I launch Quorin Chat or navigate', 1095, 260,
               name='AUTO_LANDING')],
        [Check("Show other peoples' avatars in the room", 1094, 260, name='LOAD_AVATARS')],
        [Check('Show oversized avatars (Loomers)', 1330, 260, name='VIEW_BIG_HEADS')],
        [Check('View oversized avatars in all my galleries (Loomers)', 1209, 260, name='BIG_HEAD_GALLERY')],
        [Check('Filter offensive words', 1211, 128, name='WORD_FILTER'),
         Check('Play gesture sounds', 1077, 128, name='SOUNDS')],
        [Check('Display IMs when they first appear in the Chat Pane', 1096, 260, name='IM_INTERNAL')],
        [Check('Enable sending and accepting of files', 1183, 260, name='SEND_FILES')],
        [Label('Duration of Balloon Text:', 90), Radio('Short', 1043, 40, first=True, name='BALLOON_SHORT'),
         Radio('Medium', 1044, 44, name='BALLOON_MEDIUM'), Radio('Long', 1045, 40, name='BALLOON_LONG')],
        [Label('Show me ', 32), Edit(1060, 24, style='ES_NUMBER', name='MAX_OBSERVERS'),
         Label('observers in the People List.', 120)],
        [Label('Default Place:', 90), Edit(1100, 170, name='HOME_URL')],
        [Label('Default community server:', 90), Edit(1099, 170, name='HOME_SERVER')],
        [Check('Ignore all IMs       Response Message:', 763, 150, name='IGNORE_ALL_IMS')],
        [Gap(10), Edit(774, 250, name='AWAY_MESSAGE')],
    ]),
    (125, 'AV_APP', 'Audio/Video Application', 'modal', [
        [Label('Command line of your audio/video conferencing program:', 220)],
        [Edit(1066, 220, name='COMMAND_LINE')],
        Right(Ok(), Cancel()),
    ]),
    (300, 'FIND', 'Find', 'modeless', [
        [Label('Find what:', 36), Edit(1126, 130, name='TEXT'), Button('Find Next', 1127, default=True, name='NEXT')],
        [Gap(36), Check('Match &case', 1129, 60, name='MATCH_CASE'), Gap(66), Cancel()],
    ]),
    (320, 'SEND_OBJECT', 'Send Object', 'modeless', [
        [Frame(1193, 250, 4, visible=False, name='FRAME')],
        [Radio('File :', 1182, 40, first=True, name='FILE'), Edit(1186, 160, name='FILE_PATH'),
         Button('Browse...', 1180, 42, name='BROWSE_FILE')],
        [Radio('Gesture :', 1184, 40, name='GESTURE'), Edit(1187, 160, name='GESTURE_FILE'),
         Button('Browse...', 1181, 42, name='BROWSE_GESTURE')],
        [Radio('Avatar :', 1185, 40, name='AVATAR'), Edit(1188, 160, name='AVATAR_FILE'),
         Button('Browse...', 1189, 42, name='BROWSE_AVATAR')],
        Right(Owner('Send', 1, 50, 14, name='IDOK'), Owner('Cancel', 2, 50, 14, name='IDCANCEL')),
    ]),
    (321, 'RECEIVE_FILE', 'Receive File', 'modeless', [
        [Gap(226, 150)],
        Right(Owner('Identity', 1190, 50, 14, name='IDENTITY'), Owner('Preview', 1191, 50, 14, name='PREVIEW'),
              Owner('Save As...', 1192, 50, 14, name='SAVE_AS'), Owner('Reject', 2, 50, 14, name='IDCANCEL')),
    ]),
    (325, 'TIP', 'Tip of the Day', 'modeless', [
        [Owner('TipArea', 1136, 230, 90, name='AREA')],
        [Check('Show tips on startup', 1141, 126, name='WANTED'), Button('&Next Tip', 1138, name='NEXT'),
         Button('Close', 1, default=True, name='IDOK')],
    ]),
    (340, 'ROOM_FULL', 'Room is Full', 'modeless', [
        [Icon(128), Text(1048, 180, 32, name='TEXT')],
        Right(Button('Go To', 1, default=True, name='IDOK'), Button('Places', 1140, name='PLACES'),
              Button('Observe', 2, name='IDCANCEL')),
    ]),
    (342, 'PRIVATE_ROOM', 'Private Room', 'modeless', [
        [Text(1048, 210, 24, name='TEXT')],
        [Label('Room name:', 42), Edit(1143, 164, name='NAME')],
        Right(Button('Go', 1, default=True, name='IDOK'), Cancel()),
    ]),
    (359, 'PARTICIPATE', 'Participate In The Event', 'modeless', [
        [Text(1194, 240, 16, name='PROMPT')],
        [MultiEdit(756, 240, 40, name='TEXT')],
        [Check('Anonymous ', 757, 60, name='ANONYMOUS')],
        [Group('Send As', [[Button('Interact', 1147, 60, name='TYPE_1')]], w=240, id=510)],
        Right(Cancel()),
    ]),
    (360, 'VOTE', 'Auditorium Vote', 'modeless', [
        [ReadOnly(779, 230, 40, name='PROMPT')],
        [Group('Vote options (select one)', [
            [Check('Option1', 1153, 40, name='OPTION_1'), Text(1163, 170, name='OPTION_TEXT_1')],
        ], w=230, id=767)],
        Right(Button('&Vote Now', 1173, default=True, name='VOTE'), Button('&Cancel', 2, name='IDCANCEL')),
    ]),
    (361, 'WELCOME', 'Welcome to the Auditorium', 'modeless', [
        [Frame(777, 66, 62, name='PICTURE'), ReadOnly(778, 160, 62, name='TEXT')],
        Right(Button('&Download Transcript', 3, 76, name='TRANSCRIPT'), Button('OK', 2, default=True, name='IDCANCEL')),
    ]),
    (362, 'INVITATION', 'Invitation', 'modeless', [
        [Icon(128), Text(1189, 180, 32, name='TEXT')],
        Right(Button('Accept', 1, default=True, name='IDOK'), Cancel()),
    ]),
    (363, 'AUDITORIUM_MAP', 'Auditorium Map', 'modeless', [
        [Gap(360, 164)],
        Right(Button('Choose this &Seat', 1004, 86, name='CHOOSE'), Button('&Locate', 1005, 68, name='LOCATE'),
              Button('&Cancel', 2, 58, name='IDCANCEL')),
    ]),
    (407, 'LOCATION_BAR', None, 'bar', [
        [Label('Location:', 34, id=767, name='LABEL'),
         Combo(758, 300, 120, style='CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP',
               name='ADDRESS'),
         Button('Go To', 759, 30, default=True, visible=False, name='GO_TO')],
    ]),
    (409, 'INTERACTION_QUEUE', 'Event Invitee Interaction Queue', 'modeless', [
        [Label('Select one of the items below, then click the Respond button to respond, or the Delete '
               'button to delete the item. ', 240, h=16)],
        [ListBox(1175, 240, 90, name='ITEMS')],
        Right(Button('&Respond...', 1176, default=True, name='RESPOND'), Button('&Delete...', 1177, name='DELETE'),
              Cancel()),
    ]),
    (410, 'INVITEE_RESPONSE', 'Event Invitee Response', 'modeless', [
        [Label('From:', 60, id=1205, name='FROM_LABEL'), Edit(1179, 170, style='ES_AUTOHSCROLL | ES_READONLY',
                                                             name='SENDER')],
        [ReadOnly(1178, 234, 40, name='QUESTION')],
        [Label('Your response:', 80)],
        [MultiEdit(1176, 234, 50, name='RESPONSE')],
        Right(Button('&Send', 1, default=True, name='IDOK'), Button('&Cancel', 2, name='IDCANCEL')),
    ]),
    (432, 'IDLE', 'Quorin Chat', 'modal', [
        [Icon(128), Label('You have been idle for a while. Do you want to stay online?', 170, h=16)],
        Right(Button('Yes', 1, default=True, name='IDOK'), Button('No', 2, name='IDCANCEL')),
    ]),
    (435, 'OPEN_LOCATION', 'Open Location', 'modal', [
        [Label('Type the web address of the page to open:', 220)],
        [Edit(1182, 220, name='ADDRESS')],
        Right(Ok(), Cancel()),
    ]),
    (443, 'GAME_LIST', 'Games', 'modal', [
        [Label('Choose the game to start:', 160)],
        [ListBox(778, 160, 80, name='GAMES')],
        Right(Ok(), Cancel()),
    ]),
    (444, 'GAME_DETAILS', 'Game Details', 'modal', [
        [Label('Game name:', 84), Edit(763, 140, name='NAME')],
        [Label('Maximum participants:', 84), Edit(764, 30, style='ES_NUMBER', name='CAPACITY'),
         Text(789, 100, name='RANGE')],
        [Label('Comment:', 84), MultiEdit(765, 140, 30, name='COMMENT')],
        [Label('More information about this game can be found at:', 228, id=795, name='LINK_LABEL')],
        [Text(793, 180, name='LINK'), Button('Go To', 794, 44, name='GO_TO')],
        Right(Ok(), Cancel()),
    ]),
    (476, 'LEAVE_COMMUNITY', 'Leaving the Community', 'modal', [
        [Gap(200, 110)],
        [Frame(1186, 54, 44, name='PICTURE_LEFT'), Frame(1187, 46, 44, name='PICTURE_RIGHT')],
        [Check('', 1183, 10, name='SHOW_AGAIN')],
        Right(Owner('OK', 1, 50, 14, name='IDOK'), Owner('Cancel', 2, 50, 14, name='IDCANCEL')),
    ]),
    (492, 'INVITEES', 'Event Invitee Selection', 'modeless', [
        [Label('Member name:', 50), Edit(1196, 130, name='NAME')],
        Right(Button('Invite', 1195, default=True, name='INVITE'), Button('UnIvite', 1194, name='UNINVITE'),
              Cancel()),
    ]),
    (500, 'INACCESSIBLE', 'Server Inaccessible', 'modal', [
        [Icon(128), Text(1048, 190, 32, name='TEXT')],
        Right(Button('Reconnect', 1, default=True, name='IDOK'), Button('More Info', 1204, name='MORE_INFO'),
              Cancel()),
    ]),
    (501, 'INACCESSIBLE_INFO', 'Server Inaccessible', 'modal', [
        [Text(1048, 250, 88, name='TEXT')],
        Right(Button('Close', 2, default=True, name='IDCANCEL')),
    ]),
    (551, 'BROWSER_HOST', None, 'child', [
        [Gap(200, 120)],
    ]),
]

# The broadcast pane has a fixed size the room view lays its windows out in.
BROADCAST_PANE = '''117 DIALOGEX 0, 0, 240, 133
STYLE DS_SETFONT | DS_CONTROL | WS_CHILD
FONT 8, "MS Shell Dlg"
BEGIN
    GROUPBOX      "", IDC_BROADCAST_PANE_FRAME, 4, 2, 232, 127
    LTEXT         "", IDC_BROADCAST_PANE_PICTURE, 10, 10, 220, 60, NOT WS_VISIBLE
    LTEXT         "", IDC_BROADCAST_PANE_TEXT, 10, 74, 220, 34, NOT WS_VISIBLE
    PUSHBUTTON    "Make Tab", IDC_BROADCAST_PANE_MAKE_TAB, 190, 112, 40, 12, BS_OWNERDRAW
END
'''
BROADCAST_PANE_IDS = [('IDC_BROADCAST_PANE_FRAME', 1084), ('IDC_BROADCAST_PANE_PICTURE', 1085),
                      ('IDC_BROADCAST_PANE_TEXT', 1086), ('IDC_BROADCAST_PANE_MAKE_TAB', 1122)]

DIALOG_NAMES = {
    100: 'IDD_ABOUT', 101: 'IDD_COMMUNITY_SERVERS', 102: 'IDD_HOST_WARNING', 103: 'IDD_IDENTITY_CARD',
    104: 'IDD_CHAT_PANE', 105: 'IDD_BROADCAST', 106: 'IDD_MY_AVATAR', 107: 'IDD_AVATAR_GALLERY',
    108: 'IDD_PLACES_PAGE', 109: 'IDD_LOCATE', 110: 'IDD_PEOPLE_PAGE', 115: 'IDD_SEND_IM',
    116: 'IDD_DURATION', 117: 'IDD_BROADCAST_PANE', 118: 'IDD_TOUR_SETUP', 119: 'IDD_IM_TAB',
    120: 'IDD_ABOUT_ME', 121: 'IDD_BASIC_INFO', 122: 'IDD_MORE_INFO', 123: 'IDD_PREF_FOLDERS',
    124: 'IDD_PREF_GENERAL', 125: 'IDD_AV_APP', 300: 'IDD_FIND', 320: 'IDD_SEND_OBJECT',
    321: 'IDD_RECEIVE_FILE', 325: 'IDD_TIP', 340: 'IDD_ROOM_FULL', 342: 'IDD_PRIVATE_ROOM',
    359: 'IDD_PARTICIPATE', 360: 'IDD_VOTE', 361: 'IDD_AUDITORIUM_WELCOME', 362: 'IDD_INVITATION',
    363: 'IDD_AUDITORIUM_MAP', 407: 'IDD_LOCATION_BAR', 409: 'IDD_INTERACTION_QUEUE',
    410: 'IDD_INVITEE_RESPONSE', 432: 'IDD_IDLE', 435: 'IDD_OPEN_LOCATION', 443: 'IDD_GAME_LIST',
    444: 'IDD_GAME_DETAILS', 476: 'IDD_LEAVE_COMMUNITY', 492: 'IDD_INVITEE_SELECTION',
    500: 'IDD_SERVER_INACCESSIBLE', 501: 'IDD_SERVER_INACCESSIBLE_INFO', 551: 'IDD_BROWSER_HOST',
}
