#!/usr/bin/python3
"""Whole-program checks of pingwell.exe under Wine: start-up and the Sign In
dialog, the sign-on with and without a login ticket, the start token, the
notification-area icon, presence, idle sign-off, the frame's commands and the
chat client's hand-over. The program runs against the scripted community
and the ticket server; its windows are read and driven from outside with
tests/standins' standin and xdotool; ui.log and boxes.log are the program's
records (PINGWELL_UI_LOG, PINGWELL_BOX_LOG).

  frame_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
WINE_EXEC = os.path.join(ROOT, "tools", "wine-exec.sh")
SERVER = os.path.join(ROOT, "tests", "server", "zuserver.py")
TICKETS = os.path.join(HERE, "ticketserver.py")
PYTHON = "/usr/bin/python3"
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from program_cases import Failure, arguments, check, read, run_cases, wait_value, work_folder  # noqa: E402
from unwritable import file_bytes, unwritable  # noqa: E402
from foreign_messages import close_arguments, foreign_arguments, next_page_keys  # noqa: E402
from listeners import SilentHost  # noqa: E402

TICKET = "u0123456789abcdef0123456789.t1"
CAROL_PASSWORD = "carol pw;:1"
USERS = "alice@buddy=%s,bob@buddy=%s,carol@example.com=%s" % (TICKET, TICKET, CAROL_PASSWORD)
SERVICES = ["7289:289", "7327:327", "7329:329", "7330:330", "7334:334", "7335:335"]
ANSWER = 40
SIGN_IN = "Sign In"
AWAY_EDITOR = "Edit Away Message"
# The settings warning's words before the file's path (PwStrings.def).
NOT_SAVED = "Your settings could not be saved to "
# What a stand-in verb that acts on a window exits with when the window is
# gone or refused the message, with its line on the error output
# (tests/standins/StandInExit.h); and how often a stand-in that failed by
# itself is started.
STANDIN_GONE, STANDIN_REFUSED = 1, 3
STANDIN_TRIES = 3


class Peer:
    """A helper process whose first stdout line is its port; its log is stderr."""

    def __init__(self, argv, log):
        self.log_path = log
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(log, "w"))
        self.port = int(self.proc.stdout.readline())

    def __call__(self, line):
        self.proc.stdin.write((line + "\n").encode("latin-1"))
        self.proc.stdin.flush()
        return self.proc.stdout.readline().decode("latin-1").strip()

    def log(self):
        return read(self.log_path)

    def stop(self):
        self.proc.kill()
        self.proc.wait()


class Harness:
    def __init__(self, build):
        self.build = build
        self.exe = os.path.join(build, "bin", "pingwell", "pingwell.exe")
        self.standin_exe = os.path.join(build, "standins", "standin.exe")
        self.work = work_folder(build, "tests", "pingwell", "runs")
        self.shots = os.path.join(build, "screenshots")
        build_dir = os.environ.get("ZU_BUILD_DIR") or os.path.join(ROOT, "build")
        prefix = os.environ.get("WINEPREFIX") or os.path.join(build_dir, "wineprefix")
        self.prefix = prefix
        self.debug_ini = os.path.join(prefix, "drive_c", "windows", "TMYDEBUG.INI")
        self.saved_ini = read(self.debug_ini) if os.path.exists(self.debug_ini) else None

    def restore(self):
        if self.saved_ini is None:
            if os.path.exists(self.debug_ini):
                os.remove(self.debug_ini)
        else:
            with open(self.debug_ini, "w", newline="") as f:
                f.write(self.saved_ini)


class Run:
    """pingwell.exe in a program folder of its own, with its community and
    ticket server; several program starts may share one run."""

    def __init__(self, h, name, settings=None, ticket_server=None, real_boxes=False, help_address="cmd.exe",
                 last_name=None, ticket_mode="plain", ticket_seconds=5):
        """last_name: who signed on here before; his list is read at the
        start, as the settings file's users name it. ticket_mode: how the
        ticket server answers (ticketserver.py); ticket_seconds: the
        tracker's time limit for its request."""
        self.h = h
        self.name = name
        # Real boxes stay up until answered; otherwise each box is recorded
        # in boxes.log and answered at once.
        self.real_boxes = real_boxes
        self.folder = os.path.join(h.work, name)
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        shutil.copy(h.exe, self.folder)
        self.ui_log = os.path.join(self.folder, "ui.log")
        self.box_log = os.path.join(self.folder, "boxes.log")
        self.server = Peer([PYTHON, SERVER, "--port", "0", "--control", "--script", "greet+hello+community",
                            "--users", USERS, "--attribute", "0:1017:" + help_address] +
                           sum((["--service", s] for s in SERVICES), []), os.path.join(self.folder, "server.log"))
        self.tickets = Peer([PYTHON, TICKETS, "--port", "0", "--ticket", TICKET, "--mode", ticket_mode],
                            os.path.join(self.folder, "tickets.log"))
        with open(h.debug_ini, "w", newline="") as f:
            f.write("[Debug]\r\nZUS_PORT_NUM=%d\r\nPW_RETRY_SECONDS=2\r\nPW_RECONNECT_WINDOW_SECONDS=60\r\n"
                    "PW_TICKET_SECONDS=%d\r\nPW_IDLE_TICK_SECONDS=2\r\nPW_BLINK_MS=300\r\nPW_HANDOVER_SECONDS=8\r\n"
                    % (self.server.port, ticket_seconds))
        self.ini = os.path.join(self.folder, "pingwell.ini")
        lines = ["[SignOn]"] + (["LastName=%s" % last_name] if last_name else []) + ["Community=127.0.0.1",
                 "TicketServer=%s" % (ticket_server or "127.0.0.1:%d" % self.tickets.port)]
        for section, values in (settings or {}).items():
            lines.append("[%s]" % section)
            lines += ["%s=%s" % kv for kv in values.items()]
        with open(self.ini, "w", newline="") as f:
            f.write("\r\n".join(lines) + "\r\n")
        self.proc = None
        self.standin_error = ""

    def env(self):
        env = dict(os.environ)
        env["PINGWELL_UI_LOG"] = self.ui_log
        if self.real_boxes:
            env.pop("PINGWELL_BOX_LOG", None)
        else:
            env["PINGWELL_BOX_LOG"] = self.box_log
        return env

    def start(self, *args):
        out = open(os.path.join(self.folder, "pingwell.out"), "a")
        self.proc = subprocess.Popen([WINE_EXEC, os.path.join(self.folder, "pingwell.exe")] + list(args),
                                     stdout=out, stderr=subprocess.STDOUT, env=self.env(), stdin=subprocess.DEVNULL)
        return self.proc

    def alive(self):
        return self.proc is not None and self.proc.poll() is None

    def standin(self, *args):
        """The stand-in's exit code and output; what it said on its error
        output is kept in standin.err and, for the last call, in
        standin_error, for a check's message."""
        # The error output goes to a file, not a pipe: Wine's background
        # services, started by whichever program comes first, inherit it
        # and would hold a pipe open past the stand-in's end.
        with open(os.path.join(self.folder, "standin.err"), "a+b") as err:
            start = err.tell()
            out = subprocess.run([WINE_EXEC, self.h.standin_exe] + list(args), stdout=subprocess.PIPE, stderr=err,
                                 env=self.env(), timeout=90)
            err.seek(start)
            self.standin_error = err.read().decode("latin-1").strip()
        return out.returncode, out.stdout.decode("latin-1")

    def act(self, what, *args):
        """Runs a stand-in verb that must do what it is asked (what says
        it) and returns its output; else a Failure that says why. A window
        gone or a message refused is the program's doing and fails at
        once. The stand-in's own failure (Wine did not run it through, it
        ended without saying why, it did not end) is no fault of the
        program: it is tried again, each retry said on the output."""
        said = ""
        for attempt in range(1, STANDIN_TRIES + 1):
            try:
                code, out = self.standin(*args)
            except subprocess.TimeoutExpired:
                code, out, self.standin_error = None, "", "no end within 90 s"
            if code == 0:
                return out
            said = "exit %s: %s" % (code, self.standin_error or "no word on its error output")
            if (code == STANDIN_GONE and " is gone" in self.standin_error) or \
                    (code == STANDIN_REFUSED and " refused " in self.standin_error):
                # A window gone after an attempt that may have reached it
                # (the stand-in failed after the post) is told as such.
                raise Failure("%s (%s%s)" % (what, said, ", after %d failed attempts" % (attempt - 1)
                                                          if attempt > 1 else ""))
            if attempt < STANDIN_TRIES:
                print("stand-in retry: %s (%s)" % (" ".join(args), said), flush=True)
        raise Failure("%s (the stand-in failed %d times, last %s)" % (what, STANDIN_TRIES, said))

    # -- records ------------------------------------------------------------
    def ui(self):
        return read(self.ui_log).splitlines()

    def boxes(self):
        return read(self.box_log).splitlines()

    def wait(self, fetch, accept, what, seconds=ANSWER):
        value = wait_value(fetch, accept, seconds, step=0.2)
        if value is None:
            raise Failure("%s\n  ui.log tail:\n    %s\n  boxes:\n    %s\n  server tail:\n    %s" % (
                what, "\n    ".join(self.ui()[-15:]), "\n    ".join(self.boxes()[-5:]),
                "\n    ".join(self.server.log().splitlines()[-8:])))
        return value

    def expect_ui(self, text, after=0, seconds=ANSWER):
        return self.wait(lambda: [l for l in self.ui()[after:] if text in l], bool,
                         "ui.log shows %r" % text, seconds)

    def expect_box(self, text, after=0):
        return self.wait(lambda: [l for l in self.boxes()[after:] if text in l], bool, "a box shows %r" % text)

    def expect_server(self, text, count=1):
        return self.wait(lambda: self.server.log().count(text) >= count, bool,
                         "the community logs %r (%d times)" % (text, count))

    def dialog(self, shown=True):
        return self.shown(SIGN_IN, shown)

    def children(self, caption):
        code, out = self.standin("children", caption)
        return {int(f[0]): f for f in (l.split("\t") for l in out.splitlines()) if len(f) >= 5} if code == 0 else {}

    def sign_in(self, name, password, save=True):
        # Each step is checked where it happens: a name, password or choice
        # that never reached the dialog would otherwise show only as a wrong
        # sign-on or a wrong settings file much later.
        for step in (("settext", SIGN_IN, "1008", name), ("settext", SIGN_IN, "1009", password),
                     ("setcheck", SIGN_IN, "1012", "1" if save else "0")):
            check(self.standin(*step)[0] == 0, "Sign In takes %s %s (%s)" % (step[0], step[2], self.standin_error))
        check(self.standin("press", SIGN_IN, "1")[0] == 0, "Sign In can be pressed")

    def title(self):
        code, out = self.standin("windows", "JoviantList")
        return out.splitlines()[0].split("\t")[3] if code == 0 and out else None

    def frame_visible(self):
        code, out = self.standin("windows", "JoviantList")
        return code == 0 and out and out.splitlines()[0].split("\t")[5] == "1"

    def status(self):
        code, out = self.standin("text", "JoviantList", "59393")
        return out.strip() if code == 0 else None

    def expect_status(self, text):
        return self.wait(self.status, lambda s: s == text, "the status bar reads %r" % text)

    def tray(self):
        code, out = self.standin("trayicons")
        lines = out.split()
        return [tuple(int(v) for v in l.split(",")) for l in lines[1:]] if code == 0 and lines else []

    def screenshot(self, name, geometry=None):
        os.makedirs(self.h.shots, exist_ok=True)
        path = os.path.join(self.h.shots, name)
        argv = ["import", "-window", "root"]
        if geometry:
            argv += ["-crop", geometry, "+repage"]
        subprocess.call(argv + [path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path

    def shown(self, caption, shown=True):
        """Waits until the window of that caption is shown, and returns its
        children from the read that found it (a dialog makes its controls
        before it shows); or until it is gone."""
        if shown:
            try:
                return self.wait(lambda: self.children(caption), bool, "the %r window is shown" % caption)
            except Failure as failure:
                code, out = self.standin("titles", "")
                raise Failure("%s\n  visible windows:\n    %s" % (failure, "\n    ".join(out.splitlines())))
        return self.wait(lambda: self.standin("caption", caption)[0] != 0, bool, "the %r window is gone" % caption)

    def close_tips(self, screenshot=None):
        """The Tips window of the first start, closed with its picture button."""
        self.shown("Tips")
        if screenshot:
            self.screenshot(screenshot)
        check(self.standin("press", "Tips", "1")[0] == 0, "the Tips button can be pressed")
        self.shown("Tips", shown=False)

    def idle_question(self):
        code, out = self.standin("windows", "JoviantList")
        return code == 0 and "\tYou have been idle for a while. Do you want to stay online?\t" in out

    def post(self, message, wparam):
        # A message that never reached the frame would show up only as a
        # window that never came: say so where it happened.
        self.act("message 0x%X %d is posted to the frame" % (message, wparam), "post", "JoviantList", str(message),
                 str(wparam))
        return True

    def command(self, ident):
        self.act("command %d is posted to the frame" % ident, "post", "JoviantList", str(0x111), str(ident))
        return True

    def end(self):
        """Ends the program as the user would (the confirmation answered Yes)."""
        if self.alive():
            self.command(32786)
            try:
                self.proc.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def stop(self):
        if self.alive():
            self.proc.kill()
            self.proc.wait()
        self.server.stop()
        self.tickets.stop()


def keep_away_message(r):
    """Answers the Edit Away Message dialog that going away shows with OK,
    the text as it is."""
    r.shown(AWAY_EDITOR)
    check(r.standin("press", AWAY_EDITOR, "1")[0] == 0, "the away message is kept as it is")


def xdotool(*args):
    subprocess.call(["xdotool"] + [str(a) for a in args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def cell_colour(run, cell):
    """The average colour of the tray cell's middle, read off the screen."""
    left, top, right, bottom = cell
    x, y = (left + right) // 2 - 3, (top + bottom) // 2 - 6
    out = subprocess.run(["import", "-window", "root", "-crop", "4x4+%d+%d" % (x, y), "+repage", "-resize", "1x1!",
                          "-depth", "8", "txt:-"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.decode()
    for line in out.splitlines():
        if line.startswith("0,0:"):
            values = line.split("(")[1].split(")")[0].split(",")
            return tuple(int(float(v)) for v in values[:3])
    return None


def blue_ring(colour):
    return colour is not None and colour[2] > 150 and colour[2] > colour[0] + 60


def orange_ring(colour):
    return colour is not None and colour[0] > 180 and colour[0] > colour[2] + 60


# ---------------------------------------------------------------- the cases

def first_start(h):
    """The Sign In dialog at the first start: an empty name, a refused
    sign-on, then alice through a login ticket; the window, the tray, the
    presence menu and the frame's commands on the signed-on program; a
    second start; Exit from the tray menu."""
    r = Run(h, "first_start")
    try:
        r.start()
        kids = r.dialog()
        r.screenshot("pingwell_sign_in.png")
        check(kids.get(1009, [""] * 3)[2] == "<I don't have a password>", "the password field shows the placeholder")
        check("To use Pingwell" in kids.get(1020, [""] * 3)[2], "the dialog explains what to enter")
        # An empty member name: string 61436, nothing sent.
        r.standin("press", SIGN_IN, "1")
        r.expect_box("Pingwell|Please enter your membername")
        check(r.standin("caption", SIGN_IN)[0] == 0, "the dialog stays after an empty name")
        # A refused sign-on: the box, the dialog stays with Sign In enabled.
        r.server("refuse-signon 224")
        boxes = len(r.boxes())
        r.sign_in("alice", "alicepw")
        r.expect_box("Pingwell|", after=boxes)
        r.wait(lambda: r.children(SIGN_IN).get(1, [""] * 4)[3], lambda v: v == "1", "Sign In is enabled again")
        check(r.children(SIGN_IN)[1008][2] == "alice", "the name stays in the dialog")
        check("request POST /mps/loginreq" in r.tickets.log(), "a plain name asks for a ticket")
        # Signed on through the ticket.
        r.standin("press", SIGN_IN, "1")
        r.dialog(shown=False)
        r.expect_server("alice@buddy signed on")
        r.expect_server("buddy S from alice@buddy")
        r.expect_status("Connected")
        for standin in ("Banner created",):
            r.expect_ui(standin)
        title = r.wait(r.title, lambda t: t and t.startswith("Pingwell - alice"), "the title names alice")
        check(title == "Pingwell - alice@buddy", "the title is %r" % title)
        r.close_tips("pingwell_tips.png")
        cells = r.wait(r.tray, lambda c: len(c) == 1, "the tray holds one icon")
        r.screenshot("pingwell_signed_on.png")
        left, top, right, bottom = cells[0]
        r.screenshot("pingwell_tray_cell.png", "%dx%d+%d+%d" % (right - left, bottom - top, left, top))
        colour = cell_colour(r, cells[0])
        check(blue_ring(colour), "the tray cell shows icon 160 (blue): %r" % (colour,))
        check(TICKET not in read(r.ini) and "alicepw" not in read(r.ini), "no password or ticket in the clear")

        # A second start brings the first window back and ends at once.
        r.post(0x112, 0xF020)  # SC_MINIMIZE
        r.wait(r.frame_visible, lambda v: not v, "minimising hides the window")
        check(len(r.tray()) == 1, "the icon stays while the window is hidden")
        first = r.proc
        second = r.start()
        code = second.wait(timeout=60)
        r.proc = first
        check(code == 0, "the second start ends with 0 (got %r)" % code)
        r.wait(r.frame_visible, bool, "the second start restores the window")
        check(r.server.log().count("alice@buddy signed on") == 1, "one sign-on only")

        # Minimised again; a double click on the icon shows it.
        r.post(0x112, 0xF020)
        r.wait(r.frame_visible, lambda v: not v, "minimising hides the window again")
        cell = r.tray()[0]
        xdotool("mousemove", (cell[0] + cell[2]) // 2, (cell[1] + cell[3]) // 2, "click", "--repeat", "2",
                "--delay", "80", "1")
        r.wait(r.frame_visible, bool, "a double click on the icon shows the window")

        # The indicator: its menu, Away, and away kept across a reconnect.
        code, out = r.standin("windows", "JoviantList")
        frame = out.splitlines()[0].split("\t")[0]
        # A child of the frame itself (the panel's picture buttons are Afx windows too).
        indicator = [l.split("\t") for l in out.splitlines()[1:] if l.split("\t")[3] == "" and
                     l.split("\t")[2].startswith("Afx") and l.split("\t")[1] == frame]
        check(indicator, "the status indicator is a child of the frame")
        left, top, right, bottom = (int(v) for v in indicator[0][4].split(","))
        # Its left part explains the connection in the name bubble.
        xdotool("mousemove", left + 5, (top + bottom) // 2)
        xdotool("mousemove", left + 8, (top + bottom) // 2)
        r.wait(lambda: [l for l in r.standin("windows", "JoviantList")[1].splitlines()
                        if "\tConnected to Pingwell\t" in l and l.endswith("\t1")], bool,
               "the name bubble says \"Connected to Pingwell\"")
        xdotool("mousemove", left + 60, (top + bottom) // 2)
        r.wait(lambda: [l for l in r.standin("windows", "JoviantList")[1].splitlines()
                        if "\tConnected to Pingwell\t" in l and l.endswith("\t1")], lambda v: not v,
               "the bubble goes when the pointer leaves the left part")
        xdotool("mousemove", left + 40, (top + bottom) // 2, "click", "1")
        r.wait(lambda: r.standin("find", "#32768")[0] == 0, bool, "the presence menu opens")
        xdotool("key", "Down", "Down", "Return")
        keep_away_message(r)
        r.expect_status("Away")
        r.server("drop")
        r.expect_server("alice@buddy signed on", count=2)
        r.wait(r.status, lambda s: s == "Away", "away survives the reconnect", seconds=60)

        # The chat client's person window hands over a name (7993); 7994 is
        # not ours.
        marks = len(r.ui())
        check(r.standin("send", "JoviantList", "7994", "nobody")[0] == 0, "code 7994 is taken")
        check(r.standin("send", "JoviantList", "7993", "zoe")[0] == 0, "code 7993 is taken")
        r.expect_ui("PeoplePanel AddPerson zoe", after=marks)
        # The sheet it opens is closed again (people_test.py fills it in).
        r.wait(lambda: r.standin("caption", "Add Person/Group")[0] == 0, bool, "the Add sheet opens")
        check(r.standin("press", "Add Person/Group", "2")[0] == 0, "the sheet's Cancel is pressed")
        r.wait(lambda: r.standin("caption", "Add Person/Group")[0] == 0, lambda v: not v, "the sheet closes")
        check(not [l for l in r.ui()[marks:] if "nobody" in l], "code 7994 does nothing")
        flood_add_sheets(r)

        # Message 0x500 carries no address: posted from outside it enters nothing.
        entries = r.server.log().count(" entered ")
        marks = len(r.ui())
        r.post(0x500, 0)
        r.command(32782)  # a request after it shows the message was handled
        r.expect_ui("Shell refused", after=marks)
        check(r.alive(), "a posted 0x500 does not crash the program")
        check(r.server.log().count(" entered ") == entries, "a posted 0x500 enters no place")

        # How to use: the server's help attribute ("cmd.exe") is no web
        # address and does not reach the shell.
        check(not [l for l in r.ui() if "Shell open" in l], "no address was opened")

        # Who Can See Me opens (and closes with Cancel); the About box shows.
        r.command(32804)
        r.wait(lambda: r.standin("caption", "Who Can See Me")[0] == 0, bool, "Who Can See Me opens")
        check(r.standin("press", "Who Can See Me", "2")[0] == 0, "Cancel is pressed")
        r.wait(lambda: r.standin("caption", "Who Can See Me")[0] == 0, lambda v: not v, "Who Can See Me closes")
        r.command(57664)
        about = r.shown("About Pingwell")
        check(about.get(1057, [""] * 3)[2] == "Pingwell version 1.0", "About shows the version")
        check(about.get(1008, [""] * 3)[2] == "Build 133 (32 bit)", "About shows the build")
        r.standin("press", "About Pingwell", "1")
        r.shown("About Pingwell", shown=False)

        # Always on top and Launch at startup.
        r.command(32780)
        r.wait(lambda: r.standin("exstyle", "JoviantList")[1].strip(),
               lambda s: s and int(s, 16) & 8, "always on top makes the window topmost")
        r.command(32787)  # on by default: now off, the value goes
        r.wait(run_value, lambda v: v == "", "Launch at startup off deletes the Run value")
        r.command(32787)
        value = r.wait(run_value, bool, "Launch at startup writes the Run value")
        check(value.startswith('"') and value.endswith('pingwell.exe"'), "the Run value is quoted: %r" % value)
        r.command(32787)
        r.wait(run_value, lambda v: v == "", "the value goes again")

        # Window size: 182 pixels wide, at least 236 high.
        xdotool("search", "--name", "^Pingwell - alice", "windowsize", "400", "100")
        time.sleep(1)
        rect = [int(v) for v in r.standin("rect", "JoviantList")[1].split(",")]
        check(rect[2] - rect[0] == 182, "the window stays 182 pixels wide (%r)" % rect)
        check(rect[3] - rect[1] >= 236, "the window stays at least 236 pixels high (%r)" % rect)

        # Exit from the tray menu, with the question answered.
        cell = r.tray()[0]
        xdotool("mousemove", (cell[0] + cell[2]) // 2, (cell[1] + cell[3]) // 2, "click", "3")
        r.wait(lambda: r.standin("find", "#32768")[0] == 0, bool, "the tray menu opens")
        xdotool("key", "Up", "Return")
        check(r.shown("Exit?").get(1126, [""] * 3)[2] == "Are you sure you want to exit Pingwell?",
              "the exit question is asked")
        r.standin("press", "Exit?", "1")
        r.wait(lambda: r.proc.poll(), lambda c: c is not None, "Exit ends the program")
        r.wait(r.tray, lambda c: not c, "the tray window goes with the last icon")
        check(not [l for l in r.ui() + r.boxes() if "alicepw" in l or TICKET in l], "no password in the records")
    finally:
        r.stop()


def add_sheets(r):
    """The shown Add sheets of the program, and the member names they hold."""
    code, out = r.standin("windows", "JoviantList")
    shown = [f for f in (l.split("\t") for l in out.splitlines())
             if len(f) >= 6 and f[3] == "Add Person/Group" and f[5] == "1"]
    fields = (l.split("\t") for l in r.standin("dialog", "Add Person/Group")[1].splitlines()) if shown else ()
    return len(shown), sorted({f[3] for f in fields if len(f) > 3 and f[3].startswith("flood")})


def flood_add_sheets(r):
    """A program sends 10,000 names with code 7993 in a loop: one sheet
    opens, the names that wait for it are bounded (8), each waits until the
    sheet before it closes, and the rest are dropped."""
    marks = len(r.ui())
    check(r.standin("send", "JoviantList", "7993", "flood{}", "10000")[0] == 0,
          "10,000 names are taken: %s" % r.standin_error)
    for i in range(9):
        count, names = r.wait(lambda: add_sheets(r), lambda v: v[1] == ["flood%d" % i],
                              "the sheet for flood%d is the one shown" % i)
        check(count == 1, "one sheet is shown for flood%d, not %d" % (i, count))
        check(r.standin("press", "Add Person/Group", "2")[0] == 0, "the sheet for flood%d is cancelled" % i)
        r.wait(lambda: add_sheets(r), lambda v: v[1] != ["flood%d" % i], "the sheet for flood%d closes" % i)
    # A command posted after the last sheet closed comes after any sheet
    # its closing would open: then none is shown, and the program answers.
    later = len(r.ui())
    r.command(32782)
    r.expect_ui("Shell refused", after=later)
    check(add_sheets(r)[0] == 0, "no sheet follows the bounded names")
    dropped = [l for l in r.ui()[marks:] if "PeoplePanel AddDropped flood" in l]
    check(len(dropped) == 10000 - 9, "the names past the bound are dropped: %d" % len(dropped))


def run_value():
    out = subprocess.run([WINE_EXEC, "reg", "query", r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run", "/v",
                          "Pingwell"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.decode("latin-1")
    for line in out.splitlines():
        if "REG_SZ" in line:
            return line.split("REG_SZ", 1)[1].strip()
    return ""


def names_and_tickets(h):
    """bob through a ticket; carol's e-mail-style name as typed; a password
    of the ticket's shape: no HTTP request and nothing stored."""
    r = Run(h, "names", {"Settings": {"ConfExit": "1"}})
    try:
        # Two arguments make a normal start, with the tips of the first run.
        r.start("two", "arguments")
        r.dialog()
        r.sign_in("bob", "bobpw", save=False)
        r.expect_server("bob@buddy signed on")
        check("acctname='bob'" in r.tickets.log(), "the ticket is asked for bob")
        r.close_tips()
        r.end()
        requests = r.tickets.log().count("request POST")
        r.start()
        kids = r.dialog()
        # The stored name shows without its "@buddy"; no password was kept.
        check(kids[1008][2] == "bob", "the stored name shows as %r" % kids[1008][2])
        check(kids[1009][2] == "<I don't have a password>", "no password was kept for bob")
        r.sign_in("carol@example.com", CAROL_PASSWORD, save=False)
        r.expect_server("carol@example.com signed on")
        check(r.tickets.log().count("request POST") == requests, "an e-mail-style name asks for no ticket")
        r.end()
        r.start("too", "many", "arguments")
        r.dialog()
        r.sign_in("alice", TICKET)
        r.expect_server("alice@buddy signed on")
        check(r.tickets.log().count("request POST") == requests, "a ticket as password asks for no ticket")
        r.end()
        check(TICKET not in read(r.ini), "the ticket is not stored")
        check("ShowSignOn=0" in read(r.ini).replace(" ", ""), "the dialog is not asked for at the next start")
    finally:
        r.stop()


def lose_connection(r, count):
    """The community ends the connection with error 222; its box (the
    count-th) is answered."""
    r.server("error 222")
    r.wait(lambda: [b for b in r.boxes() if "Server Disconnect Error 222" in b], lambda b: len(b) == count,
           "box %d tells of the ended connection" % count)
    r.expect_status("Disconnected")


def stored_sign_on(r):
    """ShowSignOn and whether a password is stored, as pingwell.ini holds them."""
    lines = [line.replace(" ", "") for line in read(r.ini).splitlines()]
    show = [l.split("=", 1)[1] for l in lines if l.startswith("ShowSignOn=")]
    stored = [l for l in lines if l.startswith("Password=") and l != "Password="]
    return (show[0] if show else None, bool(stored))


def next_start_asks(r, sign_ons):
    """The program has ended keeping no password for bob: the settings file
    holds none and asks for the dialog, and the next start opens Sign In
    with an empty password instead of signing on by itself (the community
    still counts sign_ons of his). The dialog is cancelled and the program
    ended."""
    check(stored_sign_on(r) == ("1", False), "no password is kept at exit: %r" % read(r.ini).splitlines())
    r.start()
    kids = r.dialog()
    check(kids[1009][2] == "<I don't have a password>", "the next start asks for the password")
    check(r.server.log().count("bob@buddy signed on") == sign_ons, "the next start did not sign on by itself")
    check(r.standin("press", SIGN_IN, "2")[0] == 0, "the Sign In dialog is cancelled")
    r.end()


def sign_in_while_held(r, held):
    """Sign In, asking to keep no password, pressed while another program's
    sign-on (message 0x1D89, the held-th the server holds) waits for the
    community: it is refused and the dialog stays, taking input again. Its
    controls are returned."""
    r.command(32781)
    r.dialog()
    r.server("holdsignon")
    r.post(0x1D89, 0)
    r.expect_server("held the sign-on of bob@buddy", count=held)
    marks = len(r.ui())
    r.sign_in("bob", "bobpw", save=False)
    r.expect_ui("Frame SignOnRefused running", after=marks)
    return r.wait(lambda: r.children(SIGN_IN), lambda k: k.get(1, [""] * 4)[3] == "1",
                  "Sign In stays open and takes input again")


def second_sign_on(h):
    """A sign-on asked for while one waits for the community is refused
    before it requests a login ticket; Sign In pressed while another
    program's sign-on (message 0x1D89) waits is refused and the dialog stays
    with what the user typed. That message keeps the user's choice not to
    save the password: the next start asks again."""
    r = Run(h, "second_sign_on", {"Settings": {"ConfExit": "1"}})
    try:
        r.start("two", "arguments")
        r.dialog()
        r.server("holdsignon")
        r.sign_in("bob", "bobpw", save=False)
        r.expect_server("sign-on of bob@buddy brings")
        requests = r.tickets.log().count("request POST")
        check(requests == 1, "one ticket request for the first sign-on: %d" % requests)
        marks = len(r.ui())
        r.post(0x1D89, 0)
        r.expect_ui("Frame SignOnRefused running", after=marks)
        check(r.tickets.log().count("request POST") == requests, "the refused sign-on asked for a ticket")
        r.server("release")
        r.expect_server("bob@buddy signed on")
        r.expect_status("Connected")
        # The settings file takes bob's choice with his sign-on.
        r.wait(lambda: stored_sign_on(r), lambda s: s == ("1", False), "bob's sign-on keeps no password")
        r.close_tips()

        # Another program signs on again after a lost connection.
        lose_connection(r, 1)
        r.post(0x1D89, 0)
        r.expect_server("bob@buddy signed on", count=2)
        r.expect_status("Connected")
        r.wait(lambda: stored_sign_on(r), lambda s: s == ("1", False), "that sign-on keeps no password either")

        # Sign In while that program's sign-on waits for the community.
        lose_connection(r, 2)
        kids = sign_in_while_held(r, held=2)
        check(kids[1008][2] == "bob", "the dialog keeps the name typed: %r" % kids[1008][2])
        r.server("release")
        r.expect_server("bob@buddy signed on", count=3)
        r.expect_status("Connected")
        check(r.standin("press", SIGN_IN, "2")[0] == 0, "the dialog is cancelled")
        r.dialog(shown=False)
        r.end()

        # The password was not to be saved: none is stored, and the next
        # start asks.
        next_start_asks(r, sign_ons=3)
    finally:
        r.stop()


def refused_sign_in_keeps_no_password(h):
    """bob keeps his password. Another program's sign-on (message 0x1D89)
    runs from that stored choice; meanwhile he presses Sign In asking to keep
    none, which is refused. His choice still holds for the running sign-on:
    once it completes the settings file holds no password, at once, not only
    after a save at exit, and the next start asks."""
    r = Run(h, "refused_keeps_none", {"Settings": {"ConfExit": "1"}})
    try:
        r.start("two", "arguments")
        r.dialog()
        r.sign_in("bob", "bobpw", save=True)
        r.expect_server("bob@buddy signed on")
        r.expect_status("Connected")
        r.close_tips()
        lose_connection(r, 1)
        r.wait(lambda: stored_sign_on(r), lambda s: s == ("0", True), "the password is kept as bob chose")
        sign_in_while_held(r, held=1)
        r.server("release")
        r.expect_server("bob@buddy signed on", count=2)
        r.expect_status("Connected")
        r.wait(lambda: stored_sign_on(r), lambda s: s == ("1", False),
               "the running sign-on keeps no password once it completes")
        check(r.standin("press", SIGN_IN, "2")[0] == 0, "the dialog is cancelled")
        r.dialog(shown=False)
        r.end()
        next_start_asks(r, sign_ons=2)
    finally:
        r.stop()


def unresolvable_ticket_server(h):
    """A registration server whose name never resolves: the ticket request
    fails within its time limit, the sign-on goes on with the password as
    typed, the community refuses it, and the user sees why; Sign In takes
    input again."""
    r = Run(h, "unresolvable", {"Settings": {"ConfExit": "1"}}, ticket_server="tickets.invalid")
    try:
        r.start("two", "arguments")
        r.dialog()
        boxes = len(r.boxes())
        r.sign_in("bob", "bobpw", save=False)
        # The password as typed, not a ticket, which this community refuses.
        r.expect_server("sign-on of bob@buddy brings 5 password bytes")
        r.expect_server("refused with 105")
        r.expect_box("Pingwell|Unable to connect to 127.0.0.1.", after=boxes)
        r.wait(lambda: r.children(SIGN_IN).get(1, [""] * 4)[3], lambda v: v == "1", "Sign In is enabled again")
        check(not r.tickets.log().count("request POST"), "no ticket request reached a server")
        check(r.standin("press", SIGN_IN, "2")[0] == 0, "the Sign In dialog can be cancelled")
        r.end()
    finally:
        r.stop()


def silent_ticket_server(h):
    """A registration server that takes the request and never answers: the
    tracker's window goes on answering while the sign-on waits for the
    ticket, a sign-on another program asks for meanwhile is refused as one
    running, and at the time limit the sign-on goes on with the password as
    typed, which this community refuses."""
    r = Run(h, "silent_tickets", {"Settings": {"ConfExit": "1"}}, ticket_mode="silent", ticket_seconds=25)
    try:
        r.start("two", "arguments")
        r.dialog()
        boxes = len(r.boxes())
        r.sign_in("bob", "bobpw", save=False)
        r.wait(lambda: r.tickets.log().count("request POST"), bool, "the ticket is asked for")
        # Before, the window took no message until the request gave up (a
        # message took the rest of the time limit); now it answers at once.
        # The time is the program's answer alone, measured by the probe.
        code, out = r.standin("answer", "JoviantList", "60")
        check(code == 0, "the tracker's window did not answer")
        took = int(out.strip() or "-1")
        print("  answer time while the ticket is awaited: %d ms" % took, flush=True)
        check(0 <= took < 5000, "the window answered only after %d ms" % took)
        marks = len(r.ui())
        r.post(0x1D89, 0)
        r.expect_ui("Frame SignOnRefused running", after=marks)
        # The limit passed: the password as typed.
        r.expect_server("sign-on of bob@buddy brings 5 password bytes")
        r.expect_server("refused with 105")
        r.expect_box("Pingwell|Unable to connect to 127.0.0.1.", after=boxes)
        check(r.tickets.log().count("request POST") == 1, "the refused sign-on asked for a ticket")
        check(r.standin("press", SIGN_IN, "2")[0] == 0, "the Sign In dialog can be cancelled")
        r.end()
    finally:
        r.stop()


def silent_server(h):
    """A community server that takes the connection and never greets: the
    sign-on's wait ends at its limit (PW_WAIT_SECONDS) as a lost connection,
    which the tracker retries, its window answering meanwhile."""
    r = Run(h, "silent_server", {"Settings": {"ConfExit": "1"}})
    host = SilentHost()
    try:
        text = read(r.h.debug_ini)
        with open(r.h.debug_ini, "w", newline="") as f:
            f.write(re.sub(r"ZUS_PORT_NUM=\d+", "ZUS_PORT_NUM=%d" % host.port, text) + "PW_WAIT_SECONDS=4\r\n")
        r.start("server:carol@example.com;" + CAROL_PASSWORD)
        r.wait(lambda: len(host.held), bool, "the tracker connects")
        code, out = r.standin("answer", "JoviantList", "60")
        check(code == 0 and 0 <= int(out.strip() or "-1") < 5000, "the window answered after %r ms" % out)
        # Past the limit the sign-on ended and was tried again.
        r.wait(lambda: len(host.held), lambda n: n >= 2, "the sign-on is tried again")
        check(r.alive(), "pingwell ended")
        r.end()
    finally:
        r.stop()
        host.stop()


def start_token(h):
    """A good token signs on without the dialog and without Tips; broken
    ones open the dialog, still without Tips; two arguments make a normal
    start with Tips."""
    r = Run(h, "token", {"Settings": {"ConfExit": "1"}})
    try:
        # Broken tokens first: the program has no stored password yet.
        for bad in ("a:b;", ":b;c", "a:;c", "a;b:c"):
            marks = len(r.ui())
            r.start(bad)
            r.dialog()
            r.standin("press", SIGN_IN, "2")
            r.expect_ui("App Started", after=marks)
            check(r.standin("caption", "Tips")[0] != 0, "no tips with token %r" % bad)
            if bad != "a;b:c":
                r.end()
        # The chat client hands its sign-on over in a WM_COPYDATA of its own
        # code instead of a command line, only to a tracker it launched: sent
        # by any other program, even a good token is ignored.
        for token in ("server:carol@example.com;", "server:carol@example.com;" + CAROL_PASSWORD):
            marks = len(r.ui())
            check(r.standin("send", "JoviantList", "7992", token)[0] == 0, "7992 is delivered")
            r.expect_ui("Frame TokenHandedOver ignored", after=marks)
        check("carol@example.com signed on" not in r.server.log(), "a hand-over nobody awaited signed on")
        r.end()
        check(CAROL_PASSWORD not in read(r.ui_log), "no password in the UI log")
        marks = len(r.ui())
        r.start("server:carol@example.com;" + CAROL_PASSWORD)
        r.expect_server("carol@example.com signed on", count=1)
        # The server's password message: an empty one is refused and the
        # password stays (the plain start below signs on with it).
        r.server("service-msg 7289 9 ")
        r.expect_ui("Frame ServerPassword refused", after=marks)
        r.expect_ui("App Started", after=marks)
        check(r.standin("caption", SIGN_IN)[0] != 0, "no dialog with a good token")
        check(r.standin("caption", "Tips")[0] != 0, "no tips with a token")
        r.end()
        # The token's sign-on kept the password: a plain start signs on by
        # itself.
        marks = len(r.ui())
        r.start()
        r.expect_server("carol@example.com signed on", count=2)
        r.expect_ui("App Started", after=marks)
        check(r.standin("caption", SIGN_IN)[0] != 0, "no dialog with a saved password")
        r.end()
        # The chat client's start: server and member on the command line,
        # the password in the hand-over to the window; no dialog meanwhile.
        marks = len(r.ui())
        r.start("server:carol@example.com;")
        r.expect_ui("App AwaitingHandOver", after=marks)
        check(r.standin("caption", SIGN_IN)[0] != 0, "no dialog while the hand-over is awaited")
        # Another member's token is not the one awaited.
        check(r.standin("send", "JoviantList", "7992", "server:alice@buddy;" + TICKET)[0] == 0, "7992 is delivered")
        r.expect_ui("Frame TokenHandedOver ignored", after=marks)
        check(r.standin("send", "JoviantList", "7992", "server:carol@example.com;" + CAROL_PASSWORD)[0] == 0,
              "the awaited hand-over is taken")
        r.expect_ui("Frame TokenHandedOver taken carol@example.com", after=marks)
        r.expect_server("carol@example.com signed on", count=3)
        # Taken once: a second hand-over changes nothing.
        taken = len(r.ui())
        check(r.standin("send", "JoviantList", "7992", "server:carol@example.com;" + CAROL_PASSWORD)[0] == 0,
              "7992 is delivered")
        r.expect_ui("Frame TokenHandedOver ignored", after=taken)
        r.end()
        # A launch whose hand-over comes while another program's sign-on
        # (message 0x1D89) waits for the community: ignored, and when the wait
        # ends the member is signed on and Sign In does not open. The wait is
        # made long enough for the sign-on to start within it.
        handover_wait(r, 15)
        marks = len(r.ui())
        r.start("server:carol@example.com;")
        r.expect_ui("App AwaitingHandOver", after=marks)
        handover_wait(r, 8)
        r.server("holdsignon")
        r.post(0x1D89, 0)
        r.expect_server("held the sign-on of carol@example.com")
        check(r.standin("send", "JoviantList", "7992", "server:carol@example.com;" + CAROL_PASSWORD)[0] == 0,
              "the hand-over is delivered")
        r.expect_ui("Frame TokenHandedOver ignored", after=marks)
        r.server("release")
        r.expect_server("carol@example.com signed on", count=4)
        r.expect_status("Connected")
        r.expect_ui("Frame HandOverTimedOut", after=marks, seconds=60)
        settle(r)
        check(r.standin("caption", SIGN_IN)[0] != 0, "no Sign In while signed on")
        check(r.server.log().count("carol@example.com signed on") == 4, "one sign-on")
        r.end()
        # A launch whose hand-over never comes: Sign In after the wait.
        marks = len(r.ui())
        r.start("server:carol@example.com;")
        r.expect_ui("App AwaitingHandOver", after=marks)
        r.expect_ui("Frame HandOverTimedOut", after=marks, seconds=60)
        r.dialog()
        r.standin("press", SIGN_IN, "2")
        r.end()
    finally:
        r.stop()


def handover_wait(r, seconds):
    """How long the next start waits for the chat client's hand-over."""
    text = read(r.h.debug_ini)
    with open(r.h.debug_ini, "w", newline="") as f:
        f.write(re.sub(r"PW_HANDOVER_SECONDS=\d+", "PW_HANDOVER_SECONDS=%d" % seconds, text))


def settle(r):
    """Returns once the program has been idle after what it was doing: two
    records sent one after the other are each answered (a dialog the first
    found being made is shown by the time the second comes)."""
    for _ in range(2):
        marks = len(r.ui())
        check(r.standin("send", "JoviantList", "7992", "settle")[0] == 0, "a record is delivered")
        r.expect_ui("Frame TokenHandedOver ignored", after=marks)


def idle_sign_off(h):
    """Idle limit 1 with a short tick: the question, then the sign-off with
    box 61242 alone."""
    r = Run(h, "idle", {"Settings": {"ConfExit": "1"}, "Timer": {"Idle": "1"}})
    try:
        r.start("server:carol@example.com;" + CAROL_PASSWORD)
        r.expect_server("carol@example.com signed on")
        r.wait(r.idle_question, bool, "the idle question is asked")
        r.expect_box("Pingwell|For your protection you have been disconnected. Come back soon.")
        check(len(r.boxes()) == 1, "the sign-off shows one box: %r" % r.boxes())
        r.expect_server("connection ended")
        r.expect_status("Disconnected")
        r.wait(r.idle_question, lambda v: not v, "the sign-off closes the idle question")
        r.end()
    finally:
        r.stop()


def foreign_messages(h):
    """As any program on the desktop could: the idle message posted with
    the sign-off's parameter, then every message of our own posted and sent
    to every window of the tracker with an lParam that is no address of
    its and a close to its hidden windows. The tracker stays, stays signed
    on over the same connection and still reads the community and shows its
    box."""
    r = Run(h, "foreign", {"Settings": {"ConfExit": "1"}})
    try:
        r.start("server:carol@example.com;" + CAROL_PASSWORD)
        r.expect_server("carol@example.com signed on")
        r.expect_status("Connected")
        # 0x501 with wParam 1 is the frame's own sign-off when idle; from
        # outside it carries nothing.
        r.post(0x501, 1)
        out = r.act("the messages are posted and sent to every window", *foreign_arguments("JoviantList"))
        check(out.startswith("windows "), "the stand-in says %r" % out)
        out = r.act("a close is posted to its hidden windows", *close_arguments("JoviantList"))
        check(out.startswith("closed ") and out.split()[1] != "0", "the stand-in says %r" % out)
        check(r.alive(), "pingwell ended under the messages")
        marks = len(r.ui())
        r.command(32782)  # a request after them shows they were handled
        r.expect_ui("Shell refused", after=marks)
        check("connection ended" not in r.server.log(), "a posted message signed the tracker off")
        check(not [b for b in r.boxes() if "For your protection" in b], "the idle sign-off was shown: %r" % r.boxes())
        check(r.status() == "Connected", "the status reads %r" % r.status())
        check(r.server.log().count("carol@example.com signed on") == 1, "the tracker signed on again")
        # The connection still reads the community: its ending shows a box.
        lose_connection(r, 1)
        r.end()
    finally:
        r.stop()


def status_read_from_outside(r):
    """The status bar's text as an accessibility reader reads it from its
    own process: SB_GETTEXT into memory it placed in the tracker's."""
    code, out = r.standin("statusbar", "JoviantList", "59393")
    return out.strip() if code == 0 else None


def status_for_readers(h):
    """Another program reads the status bar as an accessibility reader
    does: it says "Connected" once signed on and "Disconnected" once the
    community ended the connection, as the window itself does."""
    r = Run(h, "status_for_readers", {"Settings": {"ConfExit": "1"}})
    try:
        r.start("server:carol@example.com;" + CAROL_PASSWORD)
        r.expect_server("carol@example.com signed on")
        r.expect_status("Connected")
        r.wait(lambda: status_read_from_outside(r), lambda s: s == "Connected",
               "the status bar read from outside says Connected")
        lose_connection(r, 1)
        r.wait(lambda: status_read_from_outside(r), lambda s: s == "Disconnected",
               "the status bar read from outside says Disconnected")
        r.end()
    finally:
        r.stop()


def dialog_rows(r, caption):
    """(handle, parent, class, text, rect, visible) fields of the dialog of
    that caption and its descendants, the dialog first."""
    code, out = r.standin("dialog", caption)
    rows = [l.split("\t") for l in out.splitlines()] if code == 0 else []
    return [f for f in rows if len(f) >= 6]


def shown_sheet_page(r, caption):
    """The handle of the page a sheet shows (a dialog inside the sheet)."""
    rows = dialog_rows(r, caption)
    pages = [f[0] for f in rows[1:] if f[2] == "#32770" and f[1] == rows[0][0] and f[5].strip() == "1"]
    return pages[0] if len(pages) == 1 else None


def next_sheet_page(r, caption):
    """Selects a sheet's next page as a user at the keyboard does (the right
    arrow on its tab row), and waits until that page shows; its handle."""
    rows = dialog_rows(r, caption)
    tabs = [f[0] for f in rows[1:] if f[2] == "SysTabControl32" and f[1] == rows[0][0]]
    check(tabs, "the %r sheet has a tab row" % caption)
    before = shown_sheet_page(r, caption)
    for keys in next_page_keys(tabs[0]):
        r.act("a key is pressed on the tab row", *keys)
    return r.wait(lambda: shown_sheet_page(r, caption), lambda page: page not in (None, before),
                  "the %r sheet shows its next page" % caption)


def message_box(r):
    """The program's message box as shown (a dialog of class #32770 with
    the program's title) and its children, one row of fields each, from
    one read; [] while there is none."""
    code, out = r.standin("windows", "#32770")
    rows = [l.split("\t") for l in out.splitlines()] if code == 0 else []
    return rows if rows and rows[0][3] == "Pingwell" and rows[0][-1] == "1" else []


def program_boxes(r):
    """The program's message boxes, shown or hidden (one being made or
    ended is hidden), as {handle: shown}: they have no owner, so every
    top-level dialog of their caption."""
    out = r.act("the program's boxes are listed", "captioned", "Pingwell")
    return {f[0]: f[2] == "1" for f in (l.split("\t") for l in out.splitlines()) if len(f) >= 3 and f[1] == "#32770"}


def answer_box(r, handle, button, what):
    """Presses the box's button (its command) and waits until the box is
    gone, not only hidden: a box that stays, or a second box of the same
    question, fails here, where it happened."""
    r.act(what, "command", handle, str(button))
    r.wait(lambda: program_boxes(r), lambda boxes: handle not in boxes, "%s: the box goes" % what)


def notice_flood(r):
    """The community sends 40 server texts at once: each box is shown after
    the protocol's event has returned, one at a time and in order, at most
    17 of them (one shown, 16 waiting: the rest are dropped), and the
    program keeps serving meanwhile."""
    for i in range(40):
        r.server("servertext flood %d" % i)
    shown = 0
    while True:
        box = r.wait(lambda: message_box(r), bool, "the box for notice %d is shown" % shown)
        notices = [row[3] for row in box if row[3].startswith("flood ")]
        check(notices == ["flood %d" % shown], "the notices come in order, each once: the box for notice %d shows %r"
              % (shown, notices))
        boxes = program_boxes(r)
        check(boxes == {box[0][0]: True}, "the box for notice %d is the program's one box: %r" % (shown, boxes))
        answer_box(r, box[0][0], 1, "the box for notice %d is answered" % shown)
        shown += 1
        # The next box is asked for as the answered one goes; a command
        # posted after that comes after the next box's making: then a box
        # is there (shown, or hidden while it is made), or none waits any
        # more.
        marks = len(r.ui())
        r.command(32782)
        r.expect_ui("Shell refused", after=marks)
        if not program_boxes(r):
            break
        check(shown <= 17, "at most 17 notices are shown")
    check(shown >= 16, "the first notices are all shown: %d" % shown)
    r.expect_status("Connected")


ID_ADD, ID_REMOVE = 32772, 32773
SHEET = "Add Person/Group"
IDYES = 6


def sheet_page(r):
    """The handle of the Add sheet's shown page."""
    code, out = r.standin("dialog", SHEET)
    lines = [l.split("\t") for l in out.splitlines()]
    pages = [l[0] for l in lines[1:] if len(l) >= 6 and l[2] == "#32770" and l[1] == lines[0][0] and l[5] == "1"]
    check(code == 0 and pages, "the sheet shows a page")
    return pages[0] if pages else "0"


def expect_last_rows(r, rows, after):
    """Waits until the panel's last refill since after shows rows."""
    r.wait(lambda: [l.split("PeoplePanel Rows ", 1)[1] for l in r.ui()[after:] if "PeoplePanel Rows " in l],
           lambda found: found and found[-1] == rows, "the rows read %r" % rows)


def push_list(r, path, text):
    """The list storage sends text down; returns once its file holds it."""
    r.server("store-push carol@example.com %s" % text.encode().hex())
    r.wait(lambda: read(path).replace("\r\n", "\n"), lambda t: t == text, "the pushed list is the file")


def file_lines(path):
    return sorted(read(path).replace("\r\n", "\n").splitlines())


def list_sent_down_under_questions(r):
    """The list storage sends a list down while the Add sheet is open, while
    Remove's question is, while Rename's dialog is, and while Remove asks
    about a person the pushed list no longer has: each time the pushed list
    is kept and the answer is made on it, to the person of the same name
    where it still has one (on the code that saved the old list with the
    answer over the pushed one, the pushed persons were lost)."""
    from people_test import click_row  # the people test imports this file
    first = "0\n[List]\nG Friends O\nB Amy;Lee amy\n"
    marks = len(r.ui())
    r.server("store-push carol@example.com %s" % first.encode().hex())
    expect_last_rows(r, "Friends/|Amy Lee", marks)
    lists = [os.path.join(r.folder, n) for n in os.listdir(r.folder) if n.endswith(".dat")]
    held = [p for p in lists if read(p).replace("\r\n", "\n") == first]
    check(held, "no list file holds the pushed list: %r" % lists)
    path = held[0] if held else os.path.join(r.folder, "none.dat")

    def expect_file(lines, what):
        r.wait(lambda: file_lines(path), lambda found: found == sorted(lines), what)

    # Add: the pushed Cy stays beside the added dave.
    pushed = "0\n[List]\nG Friends O\nB Amy;Lee amy\nB Cy cy\n"
    r.command(ID_ADD)
    r.shown(SHEET)
    push_list(r, path, pushed)
    for ident in (1014, 1009):
        check(r.standin("chars", sheet_page(r), str(ident), "dave")[0] == 0, "dave is typed into %d" % ident)
    check(r.standin("press", SHEET, "1")[0] == 0, "OK is pressed")
    r.expect_server("buddy A from carol@example.com: dave")
    expect_file(pushed.splitlines() + ["B dave dave"], "the pushed list is kept with dave added")
    r.wait(lambda: [l for l in r.ui() if "PeoplePanel Rows " in l][-1:],
           lambda rows: rows and all(n in rows[0] for n in ("Amy Lee", "Cy", "dave")), "the rows show Cy and dave")

    # Remove: the pushed Eve stays, dave goes.
    click_row(r, "dave", "click", "1")
    r.command(ID_REMOVE)
    box = r.wait(lambda: message_box(r), bool, "Remove's question is shown")
    check([row for row in box if "dave" in row[3]], "the question names dave: %r" % box)
    pushed = "0\n[List]\nG Friends O\nB Amy;Lee amy\nB Cy cy\nB dave dave\nB Eve eve\n"
    push_list(r, path, pushed)
    answer_box(r, box[0][0], IDYES, "the question is answered Yes")
    r.expect_server("buddy R from carol@example.com: dave")
    expect_file([l for l in pushed.splitlines() if "dave" not in l], "the pushed list is kept without dave")

    # Rename: the pushed group Pals stays, Amy is renamed in the pushed list.
    r.wait(lambda: [l for l in r.ui() if "PeoplePanel Rows " in l][-1:],
           lambda rows: rows and "Eve" in rows[0] and "dave" not in rows[0], "the rows show Eve without dave")
    click_row(r, "Amy Lee", "click", "1")
    r.command(32778)
    r.shown("Edit Person Name")
    pushed = "0\n[List]\nG Friends O\nB Amy;Lee amy\nB Cy cy\nB Eve eve\nG Pals O\nB Fay fay\n"
    push_list(r, path, pushed)
    check(r.standin("settext", "Edit Person Name", "1010", "Amy Two")[0] == 0, "the new name is typed")
    check(r.standin("settext", "Edit Person Name", "1011", "amy2")[0] == 0, "the new member name is typed")
    check(r.standin("press", "Edit Person Name", "1")[0] == 0, "Done is pressed")
    expect_file([l.replace("B Amy;Lee amy", "B Amy;Two amy2") for l in pushed.splitlines()],
                "the pushed list is kept with Amy renamed")

    # Remove of a person the pushed list no longer has: nothing more goes.
    r.wait(lambda: [l for l in r.ui() if "PeoplePanel Rows " in l][-1:],
           lambda rows: rows and "Fay" in rows[0] and "Amy Two" in rows[0], "the rows show Fay and Amy Two")
    click_row(r, "Cy", "click", "1")
    r.command(ID_REMOVE)
    box = r.wait(lambda: message_box(r), bool, "Remove's question about Cy is shown")
    pushed = "0\n[List]\nG Pals O\nB Fay fay\nB Gus gus\n"
    push_list(r, path, pushed)
    marks = len(r.ui())
    answer_box(r, box[0][0], IDYES, "the question is answered Yes")
    expect_last_rows(r, "Pals/|Fay|Gus", marks)
    expect_file(pushed.splitlines(), "the pushed list is kept as it came")
    check(r.alive(), "pingwell runs on after the answers")
    marks = len(r.ui())
    r.command(32782)
    r.expect_ui("Shell refused", after=marks)


def sign_on_under_a_lost_connection_box(h):
    """The box of a connection the server ends is task-modal and stays until
    answered. A sign-on begun from what follows it (the Sign In dialog after
    "already signed on") or while it is up (message 0x1D89 from another
    program) completes on a new connection, and the answered box leaves a
    working program. Notices sent in a flood show one box at a time."""
    r = Run(h, "lost_box", {"Settings": {"ConfExit": "1"}}, real_boxes=True)
    try:
        r.start("server:carol@example.com;" + CAROL_PASSWORD)
        r.expect_server("carol@example.com signed on")
        r.expect_status("Connected")

        # Refused as signed on elsewhere: OK opens Sign In, which signs on.
        r.server("error 230")
        box = r.wait(lambda: message_box(r), bool, "the box of the ended connection is shown")
        r.screenshot("pingwell_lost_connection_box.png")
        check([row for row in box if "already signed on" in row[3]], "the box tells why: %r" % box)
        answer_box(r, box[0][0], 1, "the box is answered")
        kids = r.dialog()
        check(kids.get(1008, [""] * 3)[2] == "carol@example.com", "Sign In offers the member name")
        r.sign_in("carol@example.com", CAROL_PASSWORD)
        r.expect_server("carol@example.com signed on", count=2)
        r.dialog(shown=False)
        r.expect_status("Connected")

        # A connection the server ends with an error: a sign-on while its box
        # is up signs on; the box answered leaves the program connected.
        r.server("error 222")
        box = r.wait(lambda: message_box(r), bool, "the box of the ended connection is shown again")
        check([row for row in box if "Server Disconnect Error 222" in row[3]], "the box tells why: %r" % box)
        r.post(0x1D89, 0)
        r.expect_server("carol@example.com signed on", count=3)
        r.expect_status("Connected")
        answer_box(r, box[0][0], 1, "the box is answered")
        r.expect_status("Connected")
        notice_flood(r)
        list_sent_down_under_questions(r)
        r.end()
    finally:
        r.stop()


def held_list_beside_who_can_see_me(h):
    """Who Can See Me is modeless and usable while Remove's question holds
    the list. Under the question the list storage pushes a list, another
    program's sign-on (message 0x1D89) completes and the user chooses who
    may see him in Who Can See Me and presses OK; then he answers No. The pushed list is the file throughout and
    at the end, with the visibility chosen made on it, and it goes up to
    the storage (the sign-on and OK each saved the old list over the pushed
    one, and the choice was never announced to the storage)."""
    from people_test import click_row, expect_rows, last_rows  # the people test imports this file
    carol, listed = "carol@example.com", "carol@ex.dat"
    r = Run(h, "held_list", {"Settings": {"ConfExit": "1"}, "Users": {carol: listed}}, real_boxes=True,
            last_name=carol)
    path = os.path.join(r.folder, listed)
    with open(path, "w", newline="") as f:
        f.write("0\n[List]\nG Friends O\nB Bo bo\n")
    who = "Who Can See Me"
    try:
        r.start("server:%s;%s" % (carol, CAROL_PASSWORD))
        r.expect_server("%s signed on" % carol)
        expect_rows(r, "Friends/|Bo")
        r.expect_server("buddy S from %s" % carol)

        # Remove's question about Bo holds the list.
        click_row(r, "Bo", "click", "1")
        r.command(ID_REMOVE)
        box = r.wait(lambda: message_box(r), bool, "Remove's question is shown")
        check([row for row in box if "Bo" in row[3]], "the question names Bo: %r" % box)
        pushed = "0\n[List]\nG Pals O\nB Cy cy\n"
        push_list(r, path, pushed)

        # A sign-on completes under the question: the rows are refilled
        # after its save; the file still holds the pushed list.
        marks = len(r.ui())
        r.post(0x1D89, 0)
        r.expect_server("%s signed on" % carol, count=2)
        r.expect_ui("PeoplePanel Rows ", after=marks)
        check(read(path).replace("\r\n", "\n") == pushed,
              "the sign-on left the pushed list: %r" % read(path))

        # Who Can See Me, opened under the question: only cy may see carol.
        r.command(32804)
        r.shown(who)
        r.standin("setcheck", who, "1001", "1")
        check(r.standin("press", who, "1001")[0] == 0, "Only the people on the list is chosen")
        r.wait(lambda: r.children(who).get(1055, [""] * 5)[4], lambda v: v == "1", "the allowed list shows")
        check(r.standin("press", who, "1176")[0] == 0, "Add is pressed")
        r.shown("Add person")
        check(r.standin("settext", "Add person", "1060", "cy")[0] == 0, "cy is typed")
        check(r.standin("press", "Add person", "1")[0] == 0, "the name is taken")
        r.shown("Add person", shown=False)
        r.screenshot("pingwell-held-list-who.png")

        # OK in Who Can See Me under the question.
        check(r.standin("press", who, "1")[0] == 0, "OK is pressed")
        r.expect_server("buddy N from %s: mode=0 exceptions=cy" % carol)
        r.shown(who, shown=False)
        check(read(path).replace("\r\n", "\n") == pushed, "OK left the pushed list: %r" % read(path))
        notices = r.server.log().count("store notice from %s type=1" % carol)

        # No: the pushed list is read, with the choice made on it.
        answer_box(r, box[0][0], 7, "the question is answered No")
        wanted = "1\n[Allowed]\n1\ncy\n[List]\nG Pals O\nB Cy cy\n"
        r.wait(lambda: read(path).replace("\r\n", "\n"), lambda t: t == wanted,
               "the file is the pushed list with the choice")
        r.wait(lambda: last_rows(r), lambda rows: rows == ["Pals/", "Cy"], "the rows show the pushed list")
        r.expect_server("store notice from %s type=1" % carol, count=notices + 1)
        r.server("store-ask %s 9" % carol)
        r.expect_server("store upload from %s extra=9 text=%s" % (carol, wanted.encode().hex()))
        check(r.alive(), "pingwell runs on")
        r.end()
    finally:
        r.stop()


def sign_in_waits_for_the_question(h):
    """Remove's question holds the member's list. Under it the community ends
    the connection as signed on elsewhere: its box is shown and answered,
    and the Sign In it leads to opens only once the question is answered,
    from the program's own loop (it used to open inside the question's
    loop, where another member could sign in while the question held the
    first member's list)."""
    from people_test import click_row, expect_rows  # the people test imports this file
    carol, listed = "carol@example.com", "carol@ex.dat"
    r = Run(h, "sign_in_waits", {"Settings": {"ConfExit": "1"}, "Users": {carol: listed}}, real_boxes=True,
            last_name=carol)
    with open(os.path.join(r.folder, listed), "w", newline="") as f:
        f.write("0\n[List]\nG Friends O\nB Bo bo\n")
    try:
        r.start("server:%s;%s" % (carol, CAROL_PASSWORD))
        r.expect_server("%s signed on" % carol)
        expect_rows(r, "Friends/|Bo")
        click_row(r, "Bo", "click", "1")
        r.command(ID_REMOVE)
        question = r.wait(lambda: message_box(r), bool, "Remove's question is shown")[0][0]

        r.server("error 230")
        ended = r.wait(lambda: [b for b, shown in program_boxes(r).items() if shown and b != question], bool,
                       "the box of the ended connection is shown over the question")[0]
        answer_box(r, ended, 1, "the ended connection's box is answered")
        time.sleep(2)
        check(r.standin("caption", SIGN_IN)[0] != 0, "Sign In opened under Remove's question")
        check(question in program_boxes(r), "the question stays")

        answer_box(r, question, 7, "the question is answered No")
        kids = r.dialog()
        check(kids.get(1008, [""] * 3)[2] == carol, "Sign In offers the member name")
        check(r.standin("press", SIGN_IN, "2")[0] == 0, "Sign In is cancelled")
        r.dialog(shown=False)
        check(r.alive(), "pingwell runs on")
        r.end()
    finally:
        r.stop()


def repeated_notice_flood(h):
    """The community sends one server text 40 times at once: one box stands
    open and at most one waits behind it, not one box per message; a later
    text of its own still gets its box."""
    r = Run(h, "repeated_notice", {"Settings": {"ConfExit": "1"}}, real_boxes=True)
    try:
        r.start("server:carol@example.com;%s" % CAROL_PASSWORD)
        r.expect_server("carol@example.com signed on")
        r.expect_status("Connected")
        for i in range(40):
            r.server("servertext the same notice")
        shown = 0
        while True:
            box = r.wait(lambda: message_box(r), bool, "the box of the notice is shown (%d so far)" % shown)
            check([row for row in box if row[3] == "the same notice"], "the box shows the notice: %r" % box)
            answer_box(r, box[0][0], 1, "the notice's box %d is answered" % shown)
            shown += 1
            # A command posted now comes after the next box's making.
            marks = len(r.ui())
            r.command(32782)
            r.expect_ui("Shell refused", after=marks)
            if not program_boxes(r) or shown > 17:
                break
        check(shown <= 2, "one box stands and one waits, not one per message: %d boxes" % shown)
        r.server("servertext another notice")
        box = r.wait(lambda: message_box(r), bool, "the box of another notice is shown")
        check([row for row in box if row[3] == "another notice"], "the box shows the other notice: %r" % box)
        answer_box(r, box[0][0], 1, "the other notice's box is answered")
        r.expect_status("Connected")
        r.end()
    finally:
        r.stop()


def settings_unwritable(h):
    """A pingwell.ini the program cannot write: Launch at startup, toggled
    from the frame's menu, still takes effect; the user is told once that
    the settings were not saved, each failed write is traced, and the file
    keeps what it held."""
    r = Run(h, "settings_unwritable", {"Settings": {"ConfExit": "1"}})
    try:
        r.start("server:carol@example.com;%s" % CAROL_PASSWORD)
        r.expect_server("carol@example.com signed on")
        r.expect_status("Connected")

        def failed_writes():
            return [line for line in r.ui() if line.startswith("settings WriteFailed")]

        def told():
            return [line for line in r.boxes() if NOT_SAVED in line]

        with unwritable(r.ini) as before:
            r.command(32787)  # on by default: now off
            r.expect_box(NOT_SAVED)
            r.expect_ui("settings WriteFailed [Settings] LaunchAtStartup")
            failed = len(failed_writes())
            # On again and off again: each takes effect, each write fails.
            r.command(32787)
            r.wait(run_value, bool, "Launch at startup writes the Run value")
            r.command(32787)
            r.wait(run_value, lambda v: v == "", "the value goes again")
            r.wait(lambda: len(failed_writes()), lambda n: n > failed, "the later toggles' writes are traced")
            time.sleep(2)
            check(len(told()) == 1 and "pingwell.ini" in told()[0].lower(), "the boxes shown: %r" % told())
            check(r.alive(), "pingwell ended")
        check(file_bytes(r.ini) == before, "the read-only file changed")
        r.end()
    finally:
        r.stop()


def settings_unwritable_at_exit(h):
    """A pingwell.ini that turns read-only while the program runs, with no
    write before the user ends it: the settings saved as it closes fail,
    are traced, and the run's one warning still reaches the user after the
    program's loop is over."""
    r = Run(h, "settings_unwritable_at_exit", {"Settings": {"ConfExit": "1"}})
    try:
        r.start("server:carol@example.com;%s" % CAROL_PASSWORD)
        r.expect_server("carol@example.com signed on")
        r.expect_status("Connected")
        with unwritable(r.ini) as before:
            r.end()
            check(not r.alive(), "Exit did not end pingwell")
            check([line for line in r.ui() if line.startswith("settings WriteFailed")],
                  "the failed writes at exit are not traced")
            told = [line for line in r.boxes() if NOT_SAVED in line]
            check(len(told) == 1 and "pingwell.ini" in told[0].lower(), "the boxes shown: %r" % told)
        check(file_bytes(r.ini) == before, "the read-only file changed")
    finally:
        r.stop()


CASES = [
    ("first_start", first_start),
    ("names_and_tickets", names_and_tickets),
    ("start_token", start_token),
    ("second_sign_on", second_sign_on),
    ("refused_sign_in_keeps_no_password", refused_sign_in_keeps_no_password),
    ("unresolvable_ticket_server", unresolvable_ticket_server),
    ("silent_ticket_server", silent_ticket_server),
    ("silent_server", silent_server),
    ("idle_sign_off", idle_sign_off),
    ("foreign_messages", foreign_messages),
    ("status_for_readers", status_for_readers),
    ("sign_on_under_a_lost_connection_box", sign_on_under_a_lost_connection_box),
    ("held_list_beside_who_can_see_me", held_list_beside_who_can_see_me),
    ("sign_in_waits_for_the_question", sign_in_waits_for_the_question),
    ("repeated_notice_flood", repeated_notice_flood),
    ("settings_unwritable", settings_unwritable),
    ("settings_unwritable_at_exit", settings_unwritable_at_exit),
]


def run_main(description, cases, around=lambda h, run: run()):
    """Runs the table of (name, case(harness)) of a tracker test file, with
    around(harness, run) wrapped about the whole table; the exit status."""
    args = arguments(description)
    h = Harness(os.path.abspath(args.build))
    try:
        failed = around(h, lambda: run_cases(cases, args.case, lambda case: case(h)))
    finally:
        h.restore()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(run_main(__doc__, CASES))
