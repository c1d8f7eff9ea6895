"""Drops the chat client's menus with keys posted to its main window, one
key at a time, each once the key before it has done what it should.

A key posted to a program is taken by whatever reads the thread's queue
next: a menu loop that is running, or, once it has ended, the window. A
menu loop ends early when input the program still holds reaches it (the
release of the click that made the window active, read after the keys
posted meanwhile), so a key sent blindly after another may be lost or go
elsewhere. The program traces, with ZUCHAT_UI_LOG set, each menu loop
("menuloop enter|exit"), each popup it drops ("menu" and its items) and
each item a key moves to ("menuselect ID|popup:N|none"): the driver posts a
key, waits for that key's own lines, posts it again when they did not come
within a bound while the loop still runs, and drops the menu anew when the
loop ended or went elsewhere. After a drop that failed every menu is closed
and the main window made active again, so that the next check starts as a
user's would.

Every key posted again and every menu dropped again is said in the case's
output on a line of its own starting with RETRY_MARK, also when the retry
went through: tools/lanes.py lists them per test, so a menu that is slow or
needs a second drop shows before it fails.
"""
import subprocess

from harness import whole_lines
from room_windows import windows

WM_KEYDOWN = 0x100
WM_SYSCOMMAND = 0x112
SC_KEYMENU = 0xF100
VK_RETURN, VK_ESCAPE, VK_RIGHT, VK_DOWN = 0x0D, 0x1B, 0x27, 0x28
MENU_CLASS = "#32768"
OWNER = "ZuFrame"

# How long one key may take to show its effect before it is posted again;
# a loaded machine answers a key within a second or two.
KEY_SECONDS = 10
# Drops of one menu before the driver gives up on it.
ATTEMPTS = 3
# Starts each line that says a key was posted again or a menu dropped again.
RETRY_MARK = "menu driver retry:"


def said_retry(what):
    print("  %s %s" % (RETRY_MARK, what), flush=True)


def parse(line):
    """A traced menu as {id or "popup": (state, text)} in order."""
    items = {}
    for token in line.split()[1:]:
        ident, state, label = token.split(":", 2)
        items[int(ident) if ident.isdigit() else ident] = (state, label)
    return items


class Lost(Exception):
    """A key did nothing, or the menu loop ended or went elsewhere, before
    the drop was done: the drop starts again."""

    def __init__(self, what, key):
        Exception.__init__(self, what)
        self.key = key


class MenuDriver:
    """The menus of one program run, dropped from outside."""

    def __init__(self, run, owner=OWNER):
        self.run = run
        self.owner = owner

    # -- the record ---------------------------------------------------------
    def lines(self):
        return [line for line in whole_lines(self.run.ui_log) if line.startswith("menu")]

    def looping(self, lines=None):
        """Whether a menu loop runs, as its last trace line says."""
        loops = [line for line in (self.lines() if lines is None else lines) if line.startswith("menuloop ")]
        return bool(loops) and loops[-1] == "menuloop enter"

    @staticmethod
    def selected(lines):
        """The last item moved to in these lines: an id, "popup:N", "none" or None."""
        moves = [line.split()[1] for line in lines if line.startswith("menuselect ")]
        if not moves:
            return None
        return int(moves[-1]) if moves[-1].isdigit() else moves[-1]

    @staticmethod
    def dropped(lines):
        """The popups traced in these lines, each once the loop moved into
        it (the move comes once the popup shows)."""
        shown, waiting = [], None
        for line in lines:
            if line.startswith("menu "):
                waiting = line
            elif line.startswith("menuselect ") and waiting is not None:
                shown.append(waiting)
                waiting = None
        return shown

    # -- keys ---------------------------------------------------------------
    def post(self, message, wparam):
        return self.run.standin("post", self.owner, str(message), str(wparam)) == 0

    def key(self, name, message, wparam, effect, in_loop=True):
        """Posts the key and waits until effect(lines since it) holds;
        posts it again when the effect did not come within the bound and
        the program is still where the key found it (in a menu loop, or
        in none for the menu key). The lines since the first post."""
        start = len(self.lines())
        since = []

        def done():
            since[:] = self.lines()[start:]
            return effect(since)
        for post in range(2):
            if post:
                said_retry("%s posted again: no effect within %d s" % (name, KEY_SECONDS))
            if not self.post(message, wparam):
                raise Lost("%s was not posted to %s" % (name, self.owner), name)
            if self.run.wait(done, KEY_SECONDS):
                return since
            if self.looping() != in_loop:
                raise Lost("the menu loop %s before %s took effect" % ("ended" if in_loop else "began", name), name)
        raise Lost("%s did nothing: %r" % (name, since[-6:]), name)

    def enter_bar(self):
        """The menu key: the loop runs with the bar's first popup selected."""
        self.key("the menu key", WM_SYSCOMMAND, SC_KEYMENU,
                 lambda since: self.looping(since) and self.selected(since) == "popup:0", in_loop=False)

    def drop_next(self, name, key):
        """Down on the bar or Right in a popup: one more popup dropped (and
        no more); the lines since the key."""
        since = self.key(name, WM_KEYDOWN, key, lambda since: len(self.dropped(since)) >= 1)
        if len(self.dropped(since)) != 1 or not self.looping():
            raise Lost("%s dropped %d popups, not 1, or ended the loop" % (name, len(self.dropped(since))), name)
        return parse(self.dropped(since)[0])

    def move_to(self, menu, command, start):
        """Down in the dropped popup until the loop has moved to command
        (Wine's menu steps over no greyed item); start: where the popup's
        lines begin in the record."""
        ids = [key for key in menu if key != "popup"]
        self.run.require(command in ids, "the menu holds no %s: %r" % (command, menu))
        for _ in range(len(menu) + 2):
            if self.selected(self.lines()[start:]) == command:
                return
            self.key("Down to %s" % command, WM_KEYDOWN, VK_DOWN,
                     lambda since: any(line.startswith("menuselect ") for line in since))
        raise Lost("Down never reached %s, it stays on %r" % (command, self.selected(self.lines()[start:])),
                   "Down")

    def choose_here(self, menu, command, start):
        """Chooses the command in the dropped popup: Down to it, Enter; the
        loop ends."""
        self.move_to(menu, command, start)
        self.key("Enter on %s" % command, WM_KEYDOWN, VK_RETURN, lambda since: "menuloop exit" in since)

    # -- whole drops ----------------------------------------------------------
    def attempt(self, what, body):
        """Runs body (which drops a menu and may leave it open) until it
        went through, up to ATTEMPTS times; between tries, and after the
        last failed one, every menu is closed and the main window made
        active. What body returned, or None after a failed check that names
        the key that did nothing."""
        lost = None
        for drop in range(ATTEMPTS):
            if drop:
                said_retry("%s: dropped again (%d of %d) after: %s" % (what, drop + 1, ATTEMPTS, lost))
            self.settle()
            try:
                return body()
            except Lost as e:
                lost = e
        self.run.screenshot("menus-lost.png")
        self.run.fail("%s: %s did nothing in %d drops (%s)" % (what, lost.key, ATTEMPTS, lost))
        self.settle()
        return None

    def walk(self, count):
        """From no menu: the menu key, Down and Right up to the count-th
        popup of the bar; the popups' traced items, left open, and where
        the last one's lines begin in the record."""
        self.enter_bar()
        start = len(self.lines())
        found = [self.drop_next("Down on the bar", VK_DOWN)]
        while len(found) < count:
            start = len(self.lines())
            found.append(self.drop_next("Right to popup %d" % (len(found) + 1), VK_RIGHT))
        return found, start

    def bar(self, titles, last=None):
        """The bar's popups (every one, or up to the one titled last),
        dropped left to right; their traced items by title, or None when a
        key never took effect."""
        count = titles.index(last) + 1 if last else len(titles)

        def body():
            found, _ = self.walk(count)
            self.close()
            return dict(zip(titles, found))
        return self.attempt("dropping the menu bar up to %s" % titles[count - 1], body)

    def choose(self, titles, title, command):
        """Drops the bar's popup of that title and chooses the command in it;
        whether it was chosen."""
        def body():
            found, start = self.walk(titles.index(title) + 1)
            self.choose_here(found[-1], command, start)
            return True
        return bool(self.attempt("choosing %s in %s" % (command, title), body))

    def drop_context(self, what, drop):
        """drop() (a right click on a window) drops a menu: its traced
        items, and where its lines begin in the record."""
        start = len(self.lines())
        drop()
        menus = []

        def shown():
            since = self.lines()[start:]
            menus[:] = [line for line in since if line.startswith("menu ")]
            return menus and self.looping(since)
        if not self.run.wait(shown, KEY_SECONDS):
            raise Lost("%s dropped no menu" % what, what)
        return parse(menus[0]), start

    def context(self, what, drop, needed=True):
        """A menu dropped by drop(), traced, left open; None when none
        dropped (a failed check when it was needed)."""
        if not needed:
            try:
                return self.drop_context(what, drop)[0]
            except Lost:
                return None
        return self.attempt(what, lambda: self.drop_context(what, drop)[0])

    def choose_context(self, what, drop, command):
        """Drops a menu with drop() and chooses the command in it: the
        menu's traced items, or None when it was not chosen."""
        def body():
            menu, start = self.drop_context(what, drop)
            self.choose_here(menu, command, start)
            return menu
        return self.attempt("choosing %s in %s" % (command, what), body)

    # -- back to no menu ------------------------------------------------------
    def shows_menu(self):
        return self.run.standin("find", MENU_CLASS) == 0

    def close(self):
        """Escape until no menu loop runs and no menu shows: each Escape
        closes the popup in view, the last one the loop."""
        for _ in range(4):
            popup = self.shows_menu()
            if not popup and not self.looping():
                return True
            self.post(WM_KEYDOWN, VK_ESCAPE)
            self.run.wait(lambda: not self.looping() or (popup and not self.shows_menu()), 5)
        return not self.shows_menu() and not self.looping()

    def settle(self):
        """No menu and the main window active, as a user's click on its
        status bar makes it after a dialog. A click only when it is not:
        a click that lands while a menu is open closes it."""
        run = self.run
        run.check(self.close(), "a menu stayed open")
        if run.standin("active", self.owner) == 0:
            return
        found = windows(run)
        if found:
            click(found[0].left + 60, found[0].bottom - 12)
        run.check(run.wait(lambda: run.standin("active", self.owner) == 0, 15), "the main window did not become active")


def xdotool(*args):
    subprocess.call(["xdotool"] + [str(a) for a in args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def click(x, y, button=1):
    # --sync: the click comes once the pointer is there.
    xdotool("mousemove", "--sync", x, y)
    xdotool("click", button)
