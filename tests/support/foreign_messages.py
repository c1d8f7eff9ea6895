"""The window messages of our own that the two programs' windows handle:
the framework's (bar layout, status text, idle and initial updates), the
programs' private ones and the tab row's queries. Any other program on the
desktop can post or send them too, with parameters of its choosing; the
tests do so with an lParam that is no address of the program's
(standin foreign CLASS LPARAM MSG...)."""

FOREIGN_LPARAM = "0x1234"

MESSAGES = [
    # The framework's: bar layout, status text, idle update, initial update.
    0x361, 0x362, 0x363, 0x364,
    # The tracker's tray callback; the chat client's and the tracker's
    # private messages (0x500 up), the socket task's events.
    0x401, 0x500, 0x501, 0x502, 0x503, 0x504, 0x505, 0x506, 0x507, 0x508, 0x509, 0x50A, 0x50C, 0x50D,
    # A chat pane's tab menu (WM_USER + 270), a pane stack's placement (2345).
    0x50E, 0x929,
    # The Navigator view's.
    7529, 7536, 7537, 7538, 7539, 7540,
    # The tab control's queries a tab row answers, and its own.
    0x1304, 0x1305, 0x130A, 0x130B, 0x8118,
    # Posted to themselves later: the tab row, the tracker's panel and
    # message windows, the box queue.
    0x8117, 0x8024, 0x8025, 0x83B1,
]
# Not sent: the tracker's 0x1D89, which any program may post by design to
# have it sign on with the stored name (it reads neither parameter).


def foreign_arguments(window_class):
    """The stand-in's arguments that post and send every message above to
    every window of that class's program."""
    return ["foreign", window_class, FOREIGN_LPARAM] + ["0x%X" % m for m in MESSAGES]

# The hidden windows each program holds for its whole run: the socket
# task's and the framework's message windows (finished jobs, waiting boxes).
OWN_HIDDEN_CLASSES = ["Tmy32Sock", "AfxOffThreadSink", "AfxWaitingBoxes"]


def close_arguments(window_class):
    """The stand-in's arguments that post WM_CLOSE to those hidden windows
    of that class's program."""
    return ["closeown", window_class] + OWN_HIDDEN_CLASSES

# What another program may post or send the system's controls in our
# windows, and our windows themselves, with addresses the system copies
# nowhere: the controls' messages that carry or answer a record (status
# bar, tab row, list view, tree, toolbar, tooltip, header, edit, list and
# combo item data), the notification record, and the messages only the
# system sends from the window's own thread (a device context, a drop, the
# menu loop's end).
CONTROL_MESSAGES = [
    # Status bar: SB_SETTEXTA, SB_GETTEXTA, SB_SETPARTS (TTM_ADDTOOLA),
    # SB_GETPARTS, SB_GETRECT; tooltip TTM_GETTEXTA.
    0x401, 0x402, 0x404, 0x406, 0x40A, 0x40B,
    # Tab control: TCM_GETITEMA, TCM_SETITEMA, TCM_INSERTITEMA, TCM_GETITEMRECT.
    0x1305, 0x1306, 0x1307, 0x130A,
    # List view: LVM_GETITEMA, LVM_SETITEMA, LVM_INSERTITEMA, LVM_GETITEMRECT,
    # LVM_INSERTCOLUMNA; header HDM_INSERTITEMA, HDM_GETITEMA.
    0x1005, 0x1006, 0x1007, 0x100E, 0x101B, 0x1201, 0x1203,
    # Tree view: TVM_INSERTITEMA, TVM_GETITEMRECT, TVM_GETITEMA, TVM_SETITEMA.
    0x1100, 0x1104, 0x110C, 0x110D,
    # Toolbar: TB_ADDBUTTONSA, TB_GETBUTTON.
    0x414, 0x417,
    # Edit: EM_GETRECT, EM_SETHANDLE, EM_SETWORDBREAKPROC; list and combo
    # item data: LB_SETITEMDATA, CB_SETITEMDATA.
    0xB2, 0xBC, 0xD0, 0x19A, 0x151,
    # WM_NOTIFY; the menu loop's end.
    0x4E, 0x212,
]
# With a device context or a drop in wParam: WM_ERASEBKGND, WM_CTLCOLOREDIT,
# WM_CTLCOLORSTATIC, WM_PRINTCLIENT, WM_DROPFILES.
HANDLE_MESSAGES = [0x14, 0x133, 0x138, 0x318, 0x233]
WM_TIMER = 0x113


def foreign_all_runs(window_class):
    """The stand-in's argument lists that post and send those messages to
    every window of that class's program, its controls too, and to its
    thread: the controls' messages with an lParam that is no address of
    its, the handle messages with such a wParam, and a WM_TIMER naming
    ExitProcess as its procedure."""
    def run(wparam, lparam, messages):
        return ["foreignall", window_class, wparam, lparam] + ["0x%X" % m for m in messages]
    return [run("1", "ExitProcess", [WM_TIMER]),
            run(FOREIGN_LPARAM, FOREIGN_LPARAM, HANDLE_MESSAGES),
            run("0", FOREIGN_LPARAM, CONTROL_MESSAGES)]

# What another program may post or send the system's dialogs while they are
# open: a property sheet's title, finish text and a page to add
# (PSM_SETTITLEA, PSM_SETFINISHTEXTA, PSM_ADDPAGE), and a file chooser's
# spec, path, control text and default extension (CDM_GETSPEC,
# CDM_GETFILEPATH, CDM_SETCONTROLTEXT, CDM_SETDEFEXT), each with an lParam
# that is no address of the program's: the system's dialog procedures read
# or write through it.
DIALOG_MESSAGES = [0x46F, 0x479, 0x467, 0x464, 0x465, 0x468, 0x46A]
DIALOG_LPARAM = "0x10000000"
# A buffer size the file chooser's questions would write up to.
DIALOG_WPARAM = "0x100"
WM_KEYDOWN, WM_KEYUP, VK_RIGHT = 0x100, 0x101, 0x27


def foreign_dialog_arguments(window_class):
    """The stand-in's arguments that post and send those messages to every
    window of that class's program, its open dialogs among them."""
    return ["foreignall", window_class, DIALOG_WPARAM, DIALOG_LPARAM] + ["0x%X" % m for m in DIALOG_MESSAGES]


def next_page_keys(tab_row):
    """The stand-in argument lists that press the right arrow on a sheet's
    tab row, as a user at the keyboard selects the next page."""
    return [["postto", tab_row, str(WM_KEYDOWN), str(VK_RIGHT), "1"],
            ["postto", tab_row, str(WM_KEYUP), str(VK_RIGHT), str(0xC0000001 - (1 << 32))]]
