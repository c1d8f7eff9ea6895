#!/usr/bin/python3
"""Whole-program start-up tests of zuchat.exe under Wine (and Xvfb): each
case copies the program into a fresh program folder, starts it through
tools/wine-exec.sh and checks what it shows (message boxes are logged and
dismissed through ZUCHAT_BOX_LOG), what it sends to stand-in windows and what
the community server receives.

    startup_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
WINE_EXEC = os.path.join(ROOT, "tools", "wine-exec.sh")
PYTHON = "/usr/bin/python3"

sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from program_cases import Skip, arguments, check, read, run_cases, wait_for, wait_value, work_folder  # noqa: E402
sys.path.insert(0, os.path.join(ROOT, "tests", "coupling"))
from standin_control import registered_for  # noqa: E402

# How long the program may take over what a case waits for: a loaded
# two-core machine starts Wine programs and answers slowly. A wait ends
# early when the program has ended.
ANSWER_SECONDS = 60
SIGN_ON_SECONDS = 120


def running(p):
    return lambda: p.poll() is None


class Harness:
    def __init__(self, build):
        self.build = build
        self.bin = os.path.join(build, "bin")
        self.standins = os.path.join(build, "standins")
        self.work = work_folder(build, "tests", "zuchat", "startup")
        self.shots = os.path.join(build, "screenshots")
        prefix = os.environ.get("WINEPREFIX") or os.path.join(os.environ.get("ZU_BUILD_DIR", os.path.join(ROOT, "build")), "wineprefix")
        self.debug_ini = os.path.join(prefix, "drive_c", "windows", "TMYDEBUG.INI")
        self.children = []

    def folder(self, name, library=True):
        path = os.path.join(self.work, name)
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        shutil.copy(os.path.join(self.bin, "zuchat.exe"), path)
        if library:
            shutil.copy(os.path.join(self.bin, "zures.dll"), path)
        return path

    def env(self, folder):
        env = dict(os.environ)
        env["ZUCHAT_BOX_LOG"] = os.path.join(folder, "boxes.log")
        env["ZUCHAT_UI_LOG"] = os.path.join(folder, "ui.log")
        return env

    def start(self, args, folder, log_name):
        out = open(os.path.join(folder, log_name), "w")
        p = subprocess.Popen([WINE_EXEC] + args, stdout=out, stderr=subprocess.STDOUT, env=self.env(folder),
                             stdin=subprocess.DEVNULL)
        self.children.append(p)
        return p

    def zuchat(self, folder, *args):
        return self.start([os.path.join(folder, "zuchat.exe")] + list(args), folder, "zuchat.out")

    def standin(self, folder, *args):
        return subprocess.call([WINE_EXEC, os.path.join(self.standins, "standin.exe")] + list(args),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=self.env(folder),
                               timeout=60)

    def status_text(self, folder):
        out = subprocess.run([WINE_EXEC, os.path.join(self.standins, "standin.exe"), "text", "ZuFrame", "0xE801"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.env(folder), timeout=60)
        return out.stdout.decode("latin-1").strip()

    def recorder(self, folder, window_class, seconds=600):
        log = os.path.join(folder, window_class + ".log")
        p = self.start([os.path.join(self.standins, "standin.exe"), "window", window_class, log, str(seconds)],
                       folder, window_class + ".out")
        check(wait_for(lambda: "ready" in read(log), ANSWER_SECONDS, alive=running(p)),
              "stand-in %s did not start" % window_class)
        return p, log

    def peer(self, folder, script=None):
        err = open(os.path.join(folder, "server.log"), "w")
        extra = ["--script", script] if script else []
        p = subprocess.Popen([PYTHON, os.path.join(HERE, "community_peer.py"), "--port", "0"] + extra,
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=err)
        self.children.append(p)
        port = int(p.stdout.readline())
        with open(self.debug_ini, "w", newline="") as f:
            f.write("[Debug]\r\nZUS_PORT_NUM=%d\r\n" % port)
        return p

    def stop_all(self):
        for p in self.children:
            if p.poll() is None:
                try:
                    if p.stdin:
                        p.stdin.close()
                    p.wait(timeout=5)
                except Exception:
                    p.kill()
                    p.wait()
        self.children = []


def write_settings(folder, text):
    with open(os.path.join(folder, "zuchat.ini"), "w", newline="") as f:
        f.write(text.replace("\n", "\r\n"))


def case_missing_library(h):
    folder = h.folder("missing_library", library=False)
    p = h.zuchat(folder)
    check(p.wait(timeout=ANSWER_SECONDS) == 0, "zuchat exit code %r" % p.returncode)
    boxes = read(os.path.join(folder, "boxes.log"))
    check("ZuRes.dll not found." in boxes, "no library message, boxes: %r" % boxes)
    check(boxes.count("\n") == 1, "one box expected: %r" % boxes)
    check(not os.path.exists(os.path.join(folder, "welcome.htm")), "start-up went on without the library")


def case_refused_version(h):
    folder = h.folder("refused_version", library=False)
    shutil.copy(os.path.join(h.standins, "oldres.dll"), folder)
    write_settings(folder, "[DLLs]\nResources=oldres.dll\n")
    p = h.zuchat(folder)
    p.wait(timeout=ANSWER_SECONDS)
    boxes = read(os.path.join(folder, "boxes.log"))
    check("Mirevale is not compatible with the current version of oldres.dll." in boxes,
          "no version message, boxes: %r" % boxes)
    check(not os.path.exists(os.path.join(folder, "welcome.htm")), "start-up went on with a refused library")


def case_hand_over(h):
    folder = h.folder("hand_over")
    recorder, log = h.recorder(folder, "ZuFrame")
    p = h.zuchat(folder, "Place=http://www.example/room", "Name=bob")
    check(p.wait(timeout=ANSWER_SECONDS) == 0, "zuchat exit code %r" % p.returncode)
    record = wait_value(lambda: read(log), lambda text: "5345|" in text and text.endswith("\n"), ANSWER_SECONDS,
                        alive=running(recorder))
    check(record is not None, "no hand-over record: %r" % read(log))
    check("5345|Place=http://www.example/room Name=bob\n" in record, "hand-over text: %r" % record)
    check(read(os.path.join(folder, "boxes.log")) == "", "boxes: %r" % read(os.path.join(folder, "boxes.log")))
    check(not os.path.exists(os.path.join(folder, "welcome.htm")), "second instance went on starting")
    h.standin(folder, "close", "ZuFrame", "10")
    recorder.wait(timeout=30)


def case_start_and_sign_on(h):
    folder = h.folder("start_and_sign_on")
    directory, directory_log = h.recorder(folder, "ZuDirectory")
    peer = h.peer(folder)
    # The avatar picture named in the identity is missing: the default is used.
    write_settings(folder, "[Community]\nHomeServer=127.0.0.1\n[Identity-127.0.0.1]\nNickName=Tester\nName=Test Er\n"
                   "Normal=C:\\nowhere\\face.bmp\n")
    p = h.zuchat(folder)
    server_log = os.path.join(folder, "server.log")
    # Whole lines only: the server may be writing the next one.
    sign_on = wait_value(lambda: [line for line in read(server_log).splitlines(True)
                                  if "client message type" in line and line.endswith("\n")],
                         bool, SIGN_ON_SECONDS, alive=running(p))
    check(sign_on, "no sign-on reached the server: %r" % read(server_log))
    messages = [line.rsplit(": ", 1)[-1] for line in sign_on]
    check(any(b"tester" in bytes.fromhex(m.strip()).lower() for m in messages),
          "sign-on does not carry the settings' nickname: %r" % messages)
    records = wait_value(lambda: read(directory_log).splitlines(), lambda lines: len(lines) >= 3, ANSWER_SECONDS,
                         alive=running(p))
    check(records and records[1:3] == ["1538|", "1536|"], "directory program records: %r" % read(directory_log))
    check(os.path.exists(os.path.join(folder, "welcome.htm")) and os.path.exists(os.path.join(folder, "error.htm")),
          "built-in pages not written")
    # The welcome page's load ends with "Done." for a while over the
    # connecting line.
    status = h.status_text(folder)
    check(status.startswith("Connecting to 127.0.0.1...") or status == "Done.", "status: %r" % status)
    # The status bar has been painted with the rest of the window by now.
    os.makedirs(h.shots, exist_ok=True)
    subprocess.call(["import", "-window", "root", os.path.join(h.shots, "zuchat-main-window.png")])

    # Requests of the directory program, answered after the window's own
    # turn; the directory page is the one the server's hello reply named.
    def answers():
        return read(directory_log).splitlines()[3:]
    for code, text in (("1554", "  echo me"), ("1552", "HTTP://127.0.0.1:8080/Directory.htm"),
                       ("1552", "http://elsewhere.example/"), ("1552", "http://elsewhere.example/"),
                       ("1553", "no chat page"), ("9999", "ignored")):
        check(h.standin(folder, "send", "ZuFrame", code, text) == 0, "request %s %r not delivered" % (code, text))
    got = wait_value(answers, lambda lines: len(lines) >= 5, ANSWER_SECONDS, alive=running(p))
    check(got == ["1543|echo me", "1544|", "1543|http://127.0.0.1/directory.htm?ref=0",
                        "1543|http://127.0.0.1/directory.htm?ref=1", "1545|no chat page"],
          "directory answers: %r" % (got or answers()))

    # A second instance hands its command line over and ends; the running
    # one opens the place it names.
    second = h.zuchat(folder, "Place=http://www.example/second")
    check(second.wait(timeout=ANSWER_SECONDS) == 0, "second instance exit code %r" % second.returncode)
    # The browser (the stand-in control) is sent to the place's page.
    control_log = os.path.join(folder, "browserstandin.log")
    check(wait_for(lambda: "Navigate http://www.example/second 4" in read(control_log), ANSWER_SECONDS,
                   alive=running(p)),
          "running instance did not take the place: %r" % read(control_log)[-300:])
    check(h.standin(folder, "close", "ZuFrame", "30") == 0, "main window did not close")
    check(p.wait(timeout=ANSWER_SECONDS) == 0, "zuchat exit code %r" % p.returncode)
    ini = read(os.path.join(folder, "zuchat.ini"))
    check("StartUpDone=1" in ini and "[Identity-127.0.0.1]" in ini and "NickName=Tester" in ini,
          "settings after the run: %r" % ini)
    check("Normal=\n" in ini.replace("\r", ""), "the missing avatar picture was not cleared: %r" % ini)
    boxes = read(os.path.join(folder, "boxes.log"))
    check(boxes == "Quorin Chat| Can not load avatar file C:\\nowhere\\face.bmp. Using default.\n",
          "boxes: %r" % boxes)
    h.standin(folder, "close", "ZuDirectory", "10")
    directory.wait(timeout=30)


def saved_layout(folder):
    text = read(os.path.join(folder, "zuchat.ini"))
    layout = re.search(r"^Layout=(-?\d+),(-?\d+),(-?\d+),(-?\d+)\s*$", text, re.M)
    width = re.search(r"^WinWidth=(-?\d+)", text, re.M)
    mode = re.search(r"^LayoutMode=(-?\d+)", text, re.M)
    if not (layout and width and mode):
        return None
    return [int(v) for v in layout.groups()], int(width.group(1)), int(mode.group(1))


def wait_layout(folder, accept, p):
    """The layout the settings file holds once accept(layout) is true of two
    reads in a row: the program rewrites the file key by key, and one read
    can catch it half written."""
    return wait_value(lambda: saved_layout(folder), lambda layout: layout is not None and accept(layout),
                      ANSWER_SECONDS, settle=True, alive=running(p))


def check_save_and_reset_layout(h, folder, p):
    # Save Layout measures the placed window: the left column holds about
    # three quarters of it (the splitter bar and borders aside).
    check(h.standin(folder, "post", "ZuFrame", "0x111", "32829") == 0, "Save Layout not posted")
    saved = wait_layout(folder, lambda layout: layout[2] == 0 and layout[1] == 700, p)
    check(saved is not None, "no layout saved: %r" % read(os.path.join(folder, "zuchat.ini")))
    values, width, mode = saved
    check(60 <= values[0] <= 75 and 0 <= values[1] <= 100, "saved layout %r" % values)
    # Reset Layout maximises the window: saved again, the size is left to
    # the screen.
    check(h.standin(folder, "post", "ZuFrame", "0x111", "32828") == 0, "Reset Layout not posted")
    check(h.standin(folder, "post", "ZuFrame", "0x111", "32829") == 0, "Save Layout not posted")
    check(wait_layout(folder, lambda layout: layout[1] == -1, p) is not None,
          "reset layout did not maximise: %r" % (saved_layout(folder),))


def case_signed_on(h):
    # Needs the scripted server's shared community, which answers sign-ons.
    if '"community"' not in read(os.path.join(ROOT, "tests", "server", "script.py")):
        raise Skip("the scripted server has no community step")
    folder = h.folder("signed_on")
    h.peer(folder, "greet+hello+community")
    write_settings(folder, "[Community]\nHomeServer=127.0.0.1\n[Identity-127.0.0.1]\nNickName=Tester\n"
                   "[Settings]\nMainXPos=10\nMainYPos=20\nWinWidth=700\nWinHeight=500\n")
    p = h.zuchat(folder)
    server_log = os.path.join(folder, "server.log")
    check(wait_for(lambda: "signed on as" in read(server_log), SIGN_ON_SECONDS, alive=running(p)),
          "no sign-on: %r" % read(server_log))
    # Signed on: the place says so in the status bar, for good, until the
    # state indicator tells of the place entered next ("Participating").
    check(wait_for(lambda: h.status_text(folder) in ("Connected", "Participating"), ANSWER_SECONDS,
                   alive=running(p)),
          "status: %r" % h.status_text(folder))
    check_save_and_reset_layout(h, folder, p)
    # Idle ticks of the main window's one-minute timer: at the limit the idle
    # question opens, one tick later it is closed and the connection with it.
    # Posted messages arrive in order, and the question's own loop takes the
    # second tick.
    for tick in range(2):
        check(h.standin(folder, "post", "ZuFrame", "0x113", "1286") == 0, "idle tick %d not posted" % tick)
    check(wait_for(lambda: h.status_text(folder).endswith("Disconnected"), ANSWER_SECONDS, alive=running(p)),
          "idle disconnect: status %r" % h.status_text(folder))
    check(wait_for(lambda: "ended" in read(server_log).split("signed on as")[-1], ANSWER_SECONDS),
          "connection still open: %r" % read(server_log))
    # The end of the Windows session ends the program.
    check(h.standin(folder, "post", "ZuFrame", "0x11", "0") == 0, "session end not posted")
    check(p.wait(timeout=ANSWER_SECONDS) == 0, "zuchat exit code %r" % p.returncode)


def case_layout_survives_restart(h):
    # The stored layout lays the window out when it is made, and Save Layout
    # measures it back unchanged; a restart and another save give the same
    # numbers again (each round used to take about 3 points off the left
    # column).
    folder = h.folder("layout_restart")
    ini = os.path.join(folder, "zuchat.ini")
    write_settings(folder, "[Community]\nHomeServer=127.0.0.1\n[Identity-127.0.0.1]\nNickName=Tester\n"
                   "[Settings]\nStartUpDone=1\nMainXPos=10\nMainYPos=20\nWinWidth=800\nWinHeight=600\n"
                   "[Windows]\nLayout=40,55,120,20\n")
    rounds = []
    for run in range(2):
        h.peer(folder)
        p = h.zuchat(folder)
        server_log = os.path.join(folder, "server.log")
        check(wait_for(lambda: "client message type" in read(server_log), SIGN_ON_SECONDS, alive=running(p)),
              "run %d: no sign-on reached the server: %r" % (run, read(server_log)))
        check(h.standin(folder, "post", "ZuFrame", "0x111", "32829") == 0, "run %d: Save Layout not posted" % run)
        # LayoutMode is written only by Save Layout (and at exit); the layout
        # is the one the wait read, whole.
        saved = wait_layout(folder, lambda layout: layout[2] == 0, p)
        check(saved is not None, "run %d: no layout saved: %r" % (run, read(ini)))
        rounds.append(saved)
        # The balloons' timer id with no balloon shown changes nothing: the
        # window goes on answering and closes normally below.
        check(h.standin(folder, "post", "ZuFrame", "0x113", "1000") == 0, "run %d: timer not posted" % run)
        check(h.standin(folder, "find", "ZuFrame") == 0, "run %d: the main window went with a stray timer" % run)
        check(h.standin(folder, "close", "ZuFrame", "30") == 0, "run %d: main window did not close" % run)
        check(p.wait(timeout=ANSWER_SECONDS) == 0, "run %d: zuchat exit code %r" % (run, p.returncode))
        h.stop_all()
        text = read(ini)
        with open(ini, "w", newline="") as f:
            f.write(re.sub(r"^LayoutMode=.*\r?\n", "", text, flags=re.M))
    check(rounds[0] == ([40, 55, 120, 20], 800, 0), "first save: %r" % (rounds[0],))
    check(rounds[1] == rounds[0], "saved again after a restart: %r, then %r" % (rounds[0], rounds[1]))
    check(read(os.path.join(folder, "boxes.log")) == "", "boxes: %r" % read(os.path.join(folder, "boxes.log")))


CASES = [
    ("missing_library", case_missing_library),
    ("refused_version", case_refused_version),
    ("hand_over", case_hand_over),
    ("start_and_sign_on", case_start_and_sign_on),
    ("signed_on", case_signed_on),
    ("layout_survives_restart", case_layout_survives_restart),
]


def main():
    args = arguments(__doc__)
    h = Harness(os.path.abspath(args.build))
    saved_ini = read(h.debug_ini) if os.path.exists(h.debug_ini) else None

    def after_each():
        h.stop_all()
        for window_class in ("ZuFrame", "ZuDirectory"):
            if h.standin(h.work, "find", window_class) == 0:
                h.standin(h.work, "close", window_class, "10")

    try:
        # The page browser is the stand-in control, whose log shows what
        # the program loads.
        failed = registered_for(os.path.abspath(args.build), WINE_EXEC,
                                lambda: run_cases(CASES, args.case, lambda case: case(h), after_each))
    finally:
        if saved_ini is None:
            if os.path.exists(h.debug_ini):
                os.remove(h.debug_ini)
        else:
            with open(h.debug_ini, "w", newline="") as f:
                f.write(saved_ini)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
