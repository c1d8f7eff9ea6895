"""The shared harness of the whole-program community tests: a fresh program
folder with zuchat.exe and zures.dll, the scripted community server with its
control lines, zuchat started under Wine with its records (ui.log: requests
made of stand-in windows and programs; boxes.log: message boxes), waiting on
those records, and failures that show their tails.
"""
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
WINE_EXEC = os.path.join(ROOT, "tools", "wine-exec.sh")
SERVER = os.path.join(ROOT, "tests", "server", "zuserver.py")
PYTHON = "/usr/bin/python3"

sys.path.insert(0, os.path.join(ROOT, "zures", "gen"))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from program_cases import Failure, read, wait_for, wait_value, whole_lines, work_folder  # noqa: E402,F401
from strings import STRINGS  # noqa: E402

TEXTS = dict(STRINGS)

# How long zuchat may take to do what a check waits for. A loaded two-core
# machine answers slowly; a wait ends as soon as it holds, or when zuchat
# has ended.
ANSWER_SECONDS = 30


def settings(width=700, height=500, community=(), more="", **values):
    """The zuchat.ini of a run: the home server here and the user Tester,
    the main window at 10,20 in the given size, further [Settings] values,
    more [Community] lines, and more sections as text."""
    lines = ["[Community]", "HomeServer=127.0.0.1"] + list(community)
    lines += ["[Identity-127.0.0.1]", "NickName=Tester", "[Settings]", "MainXPos=10", "MainYPos=20",
              "WinWidth=%d" % width, "WinHeight=%d" % height]
    lines += ["%s=%s" % (name, value) for name, value in values.items()]
    return "\n".join(lines) + "\n" + more


def children_fields(children):
    """Children lines as "standin children" prints them, by control id: the
    fields ID, CLASS, TEXT, ENABLED ("0"/"1") and VISIBLE."""
    found = {}
    for line in children.splitlines():
        fields = line.rstrip("\r").split("\t")
        if len(fields) >= 5 and fields[0].lstrip("-").isdigit():
            found[int(fields[0])] = fields
    return found


def text(string_id):
    """A string of the resource library as the user sees it."""
    return TEXTS[string_id]


def message(first, second, *args):
    """Message first/second: the first text, ": " when it is longer than two
    characters, the second text, formatted with the arguments."""
    head = text(first)
    whole = head + (": " if len(head) > 2 else "") + text(second)
    return whole % args if args else whole


def tail(path, lines=25):
    return "\n".join("    " + line for line in read(path).splitlines()[-lines:]) or "    (empty)"


class Server:
    """The scripted community with control lines on its stdin."""

    def __init__(self, folder, users="", attributes=(), host="127.0.0.1", port=0, name="server", resume_token=0):
        self.log_path = os.path.join(folder, name + ".log")
        # A resume token turns the client's acknowledgement window on: a
        # broken connection is resumed, its member kept signed on.
        hello_step = "hello:%d" % resume_token if resume_token else "hello"
        args = [PYTHON, SERVER, "--host", host, "--port", str(port), "--control", "--script",
                "greet+%s+community" % hello_step]
        if users:
            args += ["--users", users]
        for kind, attr_id, value in attributes:
            if isinstance(value, bytes):
                args += ["--attribute-hex", "%d:%d:%s" % (kind, attr_id, value.hex())]
            else:
                args += ["--attribute", "%d:%d:%s" % (kind, attr_id, value)]
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=open(self.log_path, "w"))
        self.port = int(self.proc.stdout.readline())

    def __call__(self, line):
        """Runs one control line; its answer's words after "ok"."""
        self.proc.stdin.write((line + "\n").encode("latin-1"))
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline().decode("latin-1").strip()
        if not answer.startswith("ok"):
            raise Failure("server control %r: %r" % (line, answer))
        return answer[3:]

    def log(self):
        return "\n".join(whole_lines(self.log_path)) + "\n"

    def count(self, pattern):
        return len(re.findall(pattern, self.log(), re.M | re.I))

    def stop(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.close()
                self.proc.wait(timeout=5)
            except Exception:
                self.proc.kill()
                self.proc.wait()


class Tab:
    """One tab of a tab row: its index, screen rectangle, whether it is the
    selected one and its caption."""

    def __init__(self, line):
        index, rect, current, self.caption = line.rstrip("\r").split("\t", 3)
        self.index = int(index)
        self.left, self.top, self.right, self.bottom = (int(v) for v in rect.split(","))
        self.current = current == "1"

    def centre(self):
        return ((self.left + self.right) // 2, (self.top + self.bottom) // 2)

    def __repr__(self):
        return "<tab %d %r %d,%d-%d,%d%s>" % (self.index, self.caption, self.left, self.top, self.right, self.bottom,
                                             " current" if self.current else "")


class Run:
    """One zuchat run in its own program folder against its own server."""

    def __init__(self, harness, name, settings, users="", attributes=(), heap_checked=False, resume_token=0):
        self.h = harness
        # Wine's heap checking fills every freed block (0xfeeefeee), so a
        # read of a freed object gives a wild value, not its old contents.
        self.heap_checked = heap_checked
        self.name = name
        self.folder = os.path.join(harness.work, name)
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        for f in ("zuchat.exe", "zures.dll"):
            shutil.copy(os.path.join(harness.bin, f), self.folder)
        with open(os.path.join(self.folder, "zuchat.ini"), "w", newline="") as f:
            f.write(settings.replace("\n", "\r\n"))
        self.ui_log = os.path.join(self.folder, "ui.log")
        self.box_log = os.path.join(self.folder, "boxes.log")
        self.server = Server(self.folder, users, attributes, resume_token=resume_token)
        # The client asks an idle user whether to stay on line after the
        # community's limit of one-minute ticks; a run may go that long
        # without typing.
        self.server("idleticks 30")
        with open(harness.debug_ini, "w", newline="") as f:
            f.write("[Debug]\r\nZUS_PORT_NUM=%d\r\n" % self.server.port)
        self.proc = None
        self.mark_ui = 0
        self.mark_boxes = 0
        # Failed checks so far: a run goes on after a failed check, so that
        # one run shows every case that fails; require() stops it.
        self.failures = []
        self.recorders = []

    def env(self):
        env = dict(os.environ)
        env["ZUCHAT_UI_LOG"] = self.ui_log
        env["ZUCHAT_BOX_LOG"] = self.box_log
        env["ZUCHAT_BOX_ANSWER"] = os.path.join(self.folder, "box-answer.txt")
        if self.heap_checked:
            env["WINEDEBUG"] = "-all,warn+heap"
        return env

    def start(self, *args):
        out = open(os.path.join(self.folder, "zuchat.out"), "w")
        self.proc = subprocess.Popen([WINE_EXEC, os.path.join(self.folder, "zuchat.exe")] + list(args),
                                     stdout=out, stderr=subprocess.STDOUT, env=self.env(), stdin=subprocess.DEVNULL)

    def start_in(self, place, *args):
        """Starts zuchat at that place and waits until the server saw the user
        enter it; the run ends here when it did not."""
        self.start("Place=" + place, *args)
        self.require(self.expect_server(r"Tester entered %s" % place, seconds=60), "zuchat did not enter the lobby")

    def run_cases(self, table, *args):
        """Runs each (name, case) of the table as case(*args) in this one
        program run, printing a result line each: a case failed when it
        added a failure."""
        for name, case in table:
            failures = len(self.failures)
            case(*args)
            print("  %s %s" % ("ok  " if len(self.failures) == failures else "FAIL", name), flush=True)

    def standin(self, *args):
        return self.standin_output(*args)[0]

    def standin_output(self, *args):
        """Runs the stand-in; its complaints go to standin.err in the run's folder."""
        with open(os.path.join(self.folder, "standin.err"), "ab") as err:
            out = subprocess.run([WINE_EXEC, os.path.join(self.h.standins, "standin.exe")] + list(args),
                                 stdout=subprocess.PIPE, stderr=err, env=self.env(), timeout=60)
        return out.returncode, out.stdout.decode("latin-1")

    def input_line(self, pane=None):
        """The text of a chat pane's input line (by title; None: the pane in
        view), or None when the program did not answer."""
        code, out = self.standin_output("input", "ZuFrame" if pane is None else "ZuFrame|" + pane)
        return out.rstrip("\r\n") if code == 0 else None

    def panes(self):
        """The chat panes of the program: {title: 'docked'|'floating'} (with '|shown' while in view)."""
        code, out = self.standin_output("panes", "ZuFrame")
        panes = {}
        for line in out.splitlines():
            title, _, where = line.rstrip("\r").partition("|")
            if title:
                panes[title] = where
        return panes

    def recorder(self, window_class, seconds=600, program=None, mode=("window",)):
        """A stand-in window of another program that records what it is
        sent ("CODE|TEXT" lines); returns the path of its record. With a
        program name the stand-in runs as that program of the client's own
        folder (the directory program the client answers, for one). mode:
        the stand-in's verb, with what follows SECONDS ("hang": a window
        that takes no message at all; "slow", MS: one that answers its
        first record MS late)."""
        log = os.path.join(self.folder, window_class + ".log")
        out = open(os.path.join(self.folder, window_class + ".out"), "w")
        executable = os.path.join(self.h.standins, "standin.exe")
        if program:
            shutil.copy(executable, os.path.join(self.folder, program))
            executable = os.path.join(self.folder, program)
        self.recorders.append((window_class, subprocess.Popen(
            [WINE_EXEC, executable, mode[0], window_class, log, str(seconds)] + list(mode[1:]),
            stdout=out, stderr=subprocess.STDOUT, env=self.env(), stdin=subprocess.DEVNULL)))
        self.require(wait_for(lambda: "ready" in read(log), 60), "stand-in %s did not start" % window_class)
        return log

    def wait_children(self, caption, holds=lambda children: True, seconds=ANSWER_SECONDS):
        """The children lines of the shown dialog of that caption
        ("ID\tCLASS\tTEXT\tENABLED\tVISIBLE" each, as "standin children"
        prints them), from the read that found the dialog (it makes its
        controls before it shows) and that holds; "" when no read did."""
        seen = [""]

        def found():
            code, out = self.standin_output("children", caption)
            seen[0] = out if code == 0 else ""
            return seen[0] and holds(seen[0])
        self.wait(found, seconds)
        return seen[0]

    def control_fields(self, caption, control_id):
        """One control of the shown window of that caption, as
        children_fields gives its fields; None when there is none."""
        code, out = self.standin_output("children", caption)
        return children_fields(out).get(int(control_id)) if code == 0 else None

    def tabs(self, handle):
        """The tabs of a tab row (its window's handle) as the row answers the
        tab control's queries, left to right; [] when it answers none."""
        code, out = self.standin_output("tabs", "%x" % handle)
        return [Tab(line) for line in out.splitlines() if line.count("\t") >= 3] if code == 0 else []

    def status_text(self):
        out = subprocess.run([WINE_EXEC, os.path.join(self.h.standins, "standin.exe"), "text", "ZuFrame", "0xE801"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.env(), timeout=60)
        return out.stdout.decode("latin-1").strip()

    # -- the records -----------------------------------------------------
    def ui(self):
        """ui.log lines since the last mark."""
        return whole_lines(self.ui_log)[self.mark_ui:]

    def boxes(self):
        return whole_lines(self.box_log)[self.mark_boxes:]

    def mark(self):
        """Later checks look only at what is recorded from now on."""
        self.mark_ui = len(whole_lines(self.ui_log))
        self.mark_boxes = len(whole_lines(self.box_log))

    # Past this many failed checks a run stops, so that a client that
    # answers nothing does not wait out every check.
    MAX_FAILURES = 6

    def fail(self, what):
        """Records a failed check with the tail of the client's records."""
        if self.proc is not None and self.proc.poll() is not None:
            # A crash and a quit read alike from outside but for the code.
            what += " (zuchat has ended, exit code %#x)" % (self.proc.returncode & 0xFFFFFFFF)
        self.failures.append("%s\n  --- ui.log (tail) ---\n%s\n  --- boxes.log (tail) ---\n%s" % (
            what, tail(self.ui_log, 12), tail(self.box_log, 5)))
        print("  check failed: %s" % what, flush=True)
        if len(self.failures) >= self.MAX_FAILURES:
            self.failures.append("stopped after %d failed checks" % len(self.failures))
            self.finish()

    def alive(self):
        """Stops the run when zuchat has ended, unless a case asked it to
        end (ending)."""
        if self.proc is not None and self.proc.poll() is not None and not self.may_end:
            self.failures.append("zuchat ended (exit code %s)" % self.proc.returncode)
            self.finish()

    may_end = False

    def ending(self):
        """From now on the program may end: the run's waits go on."""
        self.may_end = True

    def wait(self, predicate, seconds=ANSWER_SECONDS):
        """wait_for that gives up as soon as zuchat has ended."""
        def check():
            self.alive()
            return predicate()
        return wait_for(check, seconds)

    def check(self, condition, what):
        if not condition:
            self.fail(what)
        return bool(condition)

    def require(self, condition, what):
        """A check the rest of the run depends on."""
        if not condition:
            self.fail(what)
            self.finish()

    def finish(self):
        """Raises the failures of the run, if any, with the server's log."""
        if self.failures:
            raise Failure("%d failed checks:\n%s\n  --- server.log (tail) ---\n%s" % (
                len(self.failures), "\n".join(self.failures), tail(self.server.log_path, 20)))

    def ui_lines(self, prefix, *tokens):
        """Lines since the mark that start with prefix and hold every token."""
        return [line for line in self.ui() if line.startswith(prefix) and all(t in line for t in tokens)]

    def expect_ui(self, prefix, *tokens, seconds=ANSWER_SECONDS):
        """Waits for a ui.log line; returns it ("" when none came)."""
        found = []
        ok = self.wait(lambda: found.extend(self.ui_lines(prefix, *tokens)) or found, seconds)
        self.check(ok, "no ui.log line %r with %r" % (prefix, tokens))
        return found[0] if found else ""

    def transcript(self, pane=None, name="transcript.txt"):
        """The transcript of a chat pane (by title; None: the pane in view) as
        its Save as command writes it; None when it could not be saved. The
        stand-in answers once the program has written the file and closed
        it: the file exists, empty, before its text is in it."""
        path = os.path.join(self.folder, name)
        if os.path.exists(path):
            os.remove(path)
        where = "ZuFrame" if pane is None else "ZuFrame|" + pane
        windows = "Z:" + path.replace("/", "\\")
        if self.standin("transcript", where, windows) != 0:
            return None
        with open(path, "rb") as f:
            return f.read().decode("latin-1")

    def expect_no_text(self, words, pane=None, what=None, name="transcript.txt"):
        """Checks that the pane's saved transcript lacks words. A transcript
        that could not be saved proves nothing, so it fails the check too."""
        saved = self.transcript(pane, name)
        if not self.check(saved is not None, "the transcript of pane %r could not be saved" % pane):
            return False
        return self.check(words not in saved, "%s: %r" % (what or "pane %r shows %r" % (pane, words), saved[-300:]))

    def expect_line(self, speaker, line, pane=None, seconds=ANSWER_SECONDS, whole=True):
        """Waits until the pane's transcript holds the line said by speaker
        (whole=False: a line that starts so)."""
        wanted = "%s\t%s" % (speaker, line) + ("\r\n" if whole else "")
        saved = []

        def holds():
            saved[:] = [self.transcript(pane) or ""]
            return wanted in saved[0]
        ok = self.wait(holds, seconds)
        self.check(ok, "pane %r lacks the line %r: %r" % (pane, wanted, saved[0][-300:] if saved else ""))
        return ok

    def shown(self, pane=None):
        """The rows a chat pane's transcript shows (by title; None: the pane
        in view), separator rows included, as its Copy command copies them."""
        where = "ZuFrame" if pane is None else "ZuFrame|" + pane
        code, out = self.standin_output("copy", where)
        return out if code == 0 else ""

    def expect_shown(self, words, pane=None, seconds=ANSWER_SECONDS):
        """Waits until the pane shows a row holding words."""
        last = [""]

        def holds():
            last[0] = self.shown(pane)
            return words in last[0]
        ok = self.wait(holds, seconds)
        return self.check(ok, "pane %r does not show %r but %r" % (pane, words, last[0][-400:]))

    def expect_pane(self, title, where="docked", seconds=ANSWER_SECONDS):
        """Waits until a pane of that title is there (where: docked, floating,
        None for gone); returns its state."""
        state = []

        def holds():
            state[:] = [self.panes().get(title)]
            return state[0] is None if where is None else bool(state[0]) and state[0].startswith(where)
        ok = self.wait(holds, seconds)
        self.check(ok, "pane %r is %r, not %r" % (title, state[0] if state else None, where))
        return state[0] if state else None

    def answer_boxes(self, word):
        """From now on a Yes/No box is answered "yes" or "no"; None: with
        its default button."""
        path = os.path.join(self.folder, "box-answer.txt")
        if word is None:
            if os.path.exists(path):
                os.remove(path)
            return
        with open(path, "w") as f:
            f.write(word + "\n")

    def expect_box(self, box_text, seconds=ANSWER_SECONDS):
        """Waits for a message box whose text holds box_text."""
        ok = self.wait(lambda: any(box_text in line for line in self.boxes()), seconds)
        return self.check(ok, "no message box with %r" % box_text)

    def expect_server(self, pattern, seconds=ANSWER_SECONDS, count=1):
        ok = self.wait(lambda: self.server.count(pattern) >= count, seconds)
        return self.check(ok, "server log lacks %d of %r" % (count, pattern))

    def screenshot(self, name):
        os.makedirs(self.h.shots, exist_ok=True)
        # The screen, trimmed of the empty desktop around the main window.
        subprocess.call(["import", "-window", "root", "-trim", "+repage", os.path.join(self.h.shots, name)],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def end_window_process(self, process, window_class):
        """Asks the process's window of that class to close and waits for
        the process to end; kills it when it does not."""
        if process.poll() is not None:
            return
        self.standin("close", window_class, "10")
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    def stop(self):
        if self.proc is not None:
            self.end_window_process(self.proc, "ZuFrame")
        self.server.stop()
        for window_class, p in self.recorders:
            self.end_window_process(p, window_class)


class Harness:
    def __init__(self, build):
        self.build = build
        self.bin = os.path.join(build, "bin")
        self.standins = os.path.join(build, "standins")
        self.work = work_folder(build, "tests", "community", "runs")
        self.shots = os.path.join(build, "screenshots")
        # The prefix tools/wine-exec.sh runs the program in.
        build_dir = os.environ.get("ZU_BUILD_DIR") or os.path.join(ROOT, "build")
        prefix = os.environ.get("WINEPREFIX") or os.path.join(build_dir, "wineprefix")
        self.debug_ini = os.path.join(prefix, "drive_c", "windows", "TMYDEBUG.INI")
        self.saved_ini = read(self.debug_ini) if os.path.exists(self.debug_ini) else None

    def restore(self):
        if self.saved_ini is None:
            if os.path.exists(self.debug_ini):
                os.remove(self.debug_ini)
        else:
            with open(self.debug_ini, "w", newline="") as f:
                f.write(self.saved_ini)


def main(description, cases):
    """Runs the table of (name, case(harness)) a community test file holds,
    with the Wine prefix's debug settings put back afterwards; the exit
    code for the test runner."""
    from program_cases import arguments, run_cases
    args = arguments(description)
    h = Harness(os.path.abspath(args.build))
    try:
        failed = run_cases(cases, args.case, lambda case: case(h))
    finally:
        h.restore()
    return 1 if failed else 0
