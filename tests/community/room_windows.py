"""Reading the chat client's room from outside: its windows through
"standin windows ZuFrame" (class, text, screen rectangle, visibility of
every descendant and owned pop-up) and its pixels from screenshots.

Member windows carry the caption "ZuC member", speech balloons the class
"ZuBalloon", the hover name bubble is an owned pop-up whose text is the
name shown. The chat tab row answers the tab control's queries, which
"standin tabs HANDLE" reads.
"""
import os
import subprocess
import time

from harness import WINE_EXEC, text

MEMBER_TEXT = "ZuC member"
BALLOON_CLASS = "ZuBalloon"
# The state indicator's window text.
INDICATOR_TEXT = "INDICATION"


class Win:
    def __init__(self, line):
        parts = line.split("\t")
        self.handle = int(parts[0], 16)
        self.parent = int(parts[1], 16)
        self.cls = parts[2]
        self.text = parts[3].replace("\\n", "\n").replace("\\t", "\t")
        self.left, self.top, self.right, self.bottom = (int(v) for v in parts[4].split(","))
        self.visible = parts[5].strip() == "1"

    @property
    def width(self):
        return self.right - self.left

    @property
    def height(self):
        return self.bottom - self.top

    def centre(self):
        return ((self.left + self.right) // 2, (self.top + self.bottom) // 2)

    def __repr__(self):
        return "<%x %s %r %d,%d %dx%d %s>" % (self.handle, self.cls, self.text, self.left, self.top, self.width,
                                             self.height, "shown" if self.visible else "hidden")


def windows(run):
    """Every window of the main window, its descendants and owned pop-ups.
    While zuchat runs its main window is always there, so a read that finds
    none (the lister did not get its turn on a busy machine) is read again
    a few times before it is taken for the answer."""
    for attempt in range(4):
        out = subprocess.run([WINE_EXEC, os.path.join(run.h.standins, "standin.exe"), "windows", "ZuFrame"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=run.env(), timeout=60)
        result = [Win(line) for line in out.stdout.decode("latin-1").splitlines() if line.count("\t") >= 5]
        proc = getattr(run, "proc", None)
        if result or proc is None or proc.poll() is not None:
            return result
        time.sleep(0.5)
    return result


def members(run, visible=True):
    return [w for w in windows(run) if w.text == MEMBER_TEXT and (w.visible or not visible)]


def balloons(run, visible=True):
    return [w for w in windows(run) if w.cls == BALLOON_CLASS and (w.visible or not visible)]


def by_handle(all_windows, handle):
    for w in all_windows:
        if w.handle == handle:
            return w
    return None


def view_of(all_windows, member):
    """The place view: the window the member stands in."""
    return by_handle(all_windows, member.parent)


# The place view's avatar area starts below the location bar's strip (65)
# and the state indicator (24 pixels high), and leaves room for the scroll
# bars (Wine's 16 pixels) at the right and bottom.
AREA_TOP = 65 + 24
SCROLL_BAR = 16


def avatar_area(view, border=0):
    """The avatar area of the view as (left, top, width, height) on screen."""
    return (view.left + border, view.top + border + AREA_TOP, view.width - 2 * border - SCROLL_BAR,
            max(0, view.height - 2 * border - AREA_TOP - SCROLL_BAR))


def expected_origin(view, key_x, key_y, width, height, border=0):
    """Where a window of this size stands for a pair key, in screen pixels:
    rounded place units of the view's avatar area, kept inside its right
    and bottom edges."""
    left, top, area_w, area_h = avatar_area(view, border)
    x = min(int(key_x * area_w / 10000.0 + 0.5), area_w - width)
    y = min(int(key_y * area_h / 10000.0 + 0.5), area_h - height)
    return left + x, top + y


def member_at(run, key_x, key_y, slack=3, visible=True):
    """The member window standing where the pair key puts it (within a few
    pixels for the view's border), or None."""
    all_windows = windows(run)
    for w in all_windows:
        if w.text != MEMBER_TEXT or (visible and not w.visible):
            continue
        view = view_of(all_windows, w)
        # Pair keys place windows in the view; those in a group's window
        # stand by their seat.
        if view is None or view.text == MEMBER_TEXT:
            continue
        x, y = expected_origin(view, key_x, key_y, w.width, w.height)
        if abs(w.left - x) <= slack and abs(w.top - y) <= slack:
            return w
    return None


def bubble(run):
    """The shown name bubble's text, or None."""
    for w in windows(run):
        if w.visible and w.parent and w.cls.startswith("Afx") and w.text and w.text not in (MEMBER_TEXT, INDICATOR_TEXT) \
                and w.height < 40 and w.width < 300:
            return w
    return None


def grab(path, left, top, width, height):
    """A screenshot of a screen rectangle into a PPM file; the pixels as
    rows of (r, g, b)."""
    subprocess.call(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, left, top), "+repage",
                     "-depth", "8", path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return read_ppm(path)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    # P6 header: magic, width, height, maximum, one white space.
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    width, height = int(fields[1]), int(fields[2])
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            i = pos + 3 * (y * width + x)
            row.append((data[i], data[i + 1], data[i + 2]))
        rows.append(row)
    return rows


def window_pixels(run, win, name):
    os.makedirs(run.folder, exist_ok=True)
    return grab(os.path.join(run.folder, name + ".ppm"), win.left, win.top, win.width, win.height)


def tab_row(run):
    """The chat tab row: the untitled sibling below the docked panes."""
    wins = windows(run)
    panes = [w for w in wins if w.text in (text(345), text(1322)) and w.parent]
    if not panes:
        return None
    bottom = max(p.bottom for p in panes)
    rows = [w for w in wins if w.parent == panes[0].parent and w.text == "" and w.visible and w.top >= bottom - 4]
    return rows[0] if rows else None


def tab_of(run, caption):
    """The tab row's tab of that caption, as the row answers the tab
    control's queries; None when there is none."""
    row = tab_row(run)
    found = [t for t in run.tabs(row.handle) if t.caption == caption] if row else []
    return found[0] if found else None


def wait_tab(run, caption):
    """The tab of that caption, once the row has it."""
    found = [None]
    run.require(run.wait(lambda: found.__setitem__(0, tab_of(run, caption)) or found[0], 15),
                "no %r tab in the tab row" % caption)
    return found[0]


def close_tour_tip(run):
    """The tip a tour's new member gets comes modally, when it comes at
    all: pressed away, so that the program takes input again."""
    tip = text(273)
    if run.wait(lambda: run.standin("caption", tip) == 0, 10):
        run.standin("press", tip, "1")
        run.check(run.wait(lambda: run.standin("caption", tip) != 0, 10), "the tour's tip did not close")
