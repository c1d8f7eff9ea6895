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

WM_KEYDOWN, WM_KEYUP, VK_RIGHT = 0x100, 0x101, 0x27


def next_page_keys(tab_row):
    """The stand-in argument lists that press the right arrow on a sheet's
    tab row, as a user at the keyboard selects the next page."""
    return [["postto", tab_row, str(WM_KEYDOWN), str(VK_RIGHT), "1"],
            ["postto", tab_row, str(WM_KEYUP), str(VK_RIGHT), str(0xC0000001 - (1 << 32))]]
