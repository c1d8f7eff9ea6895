"""The people pane of a whole-program run, read and driven from outside:
its rows from the "people rows" records in ui.log, its page and row
windows, clicks posted to them, and the Person menu's Gag through the real
duration dialog."""
import dialog_windows
import harness
from harness import text
from menu_driver import MenuDriver
from room_windows import windows

# Row geometry of the list's row window: 18-pixel rows below a 6-pixel margin.
ROW_HEIGHT, MARGIN = 18, 6
# The page's commands: the Ignore and tracker buttons, the Person menu's
# Gag and Add Person To Pingwell.
IGNORE, TRACKER, GAG, ADD_TO_PINGWELL = 1144, 1331, 32813, 32898
WM_COMMAND, WM_KEYDOWN = 0x111, 0x100


class People:
    """The people pane of the run, read and driven from outside."""

    def __init__(self, run):
        self.run = run
        self.s = run.server

    # -- the rows ------------------------------------------------------------
    def row_lines(self):
        return [line[len("people rows "):] for line in harness.whole_lines(self.run.ui_log)
                if line.startswith("people rows")]

    @staticmethod
    def parse(line):
        rows = []
        for part in line.split(" | ") if line.strip() else []:
            level, state, label = part.split(":", 2)
            rows.append((int(level), int(state), label))
        return rows

    def rows(self):
        lines = self.row_lines()
        return self.parse(lines[-1]) if lines else []

    def wait_rows(self, predicate, what, seconds=15):
        """Waits until the latest rows satisfy predicate; returns them."""
        seen = []

        def holds():
            seen[:] = self.rows()
            return predicate(seen)
        self.run.check(self.run.wait(holds, seconds), "%s; rows: %r" % (what, seen))
        return seen

    @staticmethod
    def labels(rows):
        return [label for _, _, label in rows]

    def index(self, label, rows=None):
        rows = self.rows() if rows is None else rows
        for i, (_, _, l) in enumerate(rows):
            if l == label or l.startswith(label + " "):
                return i
        return -1

    # -- the windows -----------------------------------------------------------
    def page(self):
        """The people page (the dialog in the right pane) and its row window."""
        all_windows = windows(self.run)
        pages = [w for w in all_windows if w.cls == "#32770" and w.visible and
                 any(c.parent == w.handle and c.cls.startswith("Afx") for c in all_windows)]
        for page in pages:
            children = [c for c in all_windows if c.parent == page.handle and c.cls.startswith("Afx")]
            if len(children) >= 6:
                rows = max(children, key=lambda c: c.width * c.height)
                return page, rows
        return None, None

    def mouse(self, kind, row, times=1):
        page, rows = self.page()
        if not self.run.check(rows is not None, "no people page"):
            return
        y = MARGIN + row * ROW_HEIGHT + ROW_HEIGHT // 2
        self.run.standin("mouse", "%x" % rows.handle, kind, "60", str(y), str(times))

    def command(self, command_id):
        page, _ = self.page()
        if self.run.check(page is not None, "no people page"):
            self.run.standin("postto", "%x" % page.handle, str(WM_COMMAND), str(command_id), "0")

    def person_menu(self, name, row):
        """Right-clicks the row of that name until its Person menu drops,
        then closes it: the menu keeps its target when it closes, its
        command comes after. Whether it dropped."""
        driver = MenuDriver(self.run)
        dropped = driver.context("the Person menu of %s" % name, lambda: self.mouse("right", row))
        driver.close()
        return dropped is not None

    def queries(self):
        return self.s.count(r"(?i)outside query from tester")


GAG_DURATION = 429  # the duration dialog's caption for a gag
DURATION_CHOICES, DURATION_MINUTES, IDOK = 1046, 1047, 1
VK_END = 0x23


def duration_minutes_shown(run, caption):
    """True once the dialog's minutes edit is shown (after "other")."""
    code, out = run.standin_output("children", caption)
    for line in out.splitlines() if code == 0 else []:
        fields = line.rstrip("\r").split("\t")
        if len(fields) > 4 and fields[0] == str(DURATION_MINUTES):
            return fields[4] == "1"
    return False


def gag(p, name, minutes):
    """Gag from the Person menu of the listed observer: the real duration
    dialog, "other" chosen with the keyboard and the minutes typed (None:
    the only entry taken as it is), then OK."""
    run, caption = p.run, text(GAG_DURATION)
    rows = p.wait_rows(lambda r: (3, 0, name) in r, "the observer %s is not listed" % name)
    if not p.person_menu(name, rows.index((3, 0, name))):
        return
    p.command(GAG)
    found = dialog_windows.wait_shown(run, caption)
    if not run.check(found, "Gag on %s opened no %r dialog" % (name, caption)):
        return
    if minutes is not None:
        choices = dialog_windows.control(found, cls="ListBox")
        run.require(choices is not None, "the duration dialog has no list")
        run.standin("postto", choices.handle, str(WM_KEYDOWN), str(VK_END), "0")
        run.check(run.wait(lambda: duration_minutes_shown(run, caption)), "\"other\" did not show the minutes")
        run.standin("settext", caption, str(DURATION_MINUTES), str(minutes))
    run.standin("press", caption, str(IDOK))
    run.check(dialog_windows.wait_gone(run, caption), "OK left the duration dialog open")


def gag_sent(name, community, value):
    """The moderation service's message as the server logs it: the address
    (name, community), action 1 (gag), the value, an empty text."""
    return "kind=2 text= data=%04x%s%02x01%08x0000$" % (len(name), name.encode().hex(), community, value)
