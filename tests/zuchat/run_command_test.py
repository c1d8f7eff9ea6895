#!/usr/bin/python3
"""The README's run command (tools/run.sh) as a newcomer meets it, under
Wine on the test's display: run.sh itself starts its community, the chat
client and the tracker at its Sign In dialog, from the programs already
built (ZU_RUN_BUILT=1, no set-up), in a program folder of the test's own.
The newcomer signs the tracker in from that dialog, and reads the chat
client's location bar. Boxes are logged and answered through the
programs' box logs.

    run_command_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import shutil
import signal
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
WINE_EXEC = os.path.join(ROOT, "tools", "wine-exec.sh")
RUN = os.path.join(ROOT, "tools", "run.sh")

sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from program_cases import Failure, arguments, check, read, run_cases, wait_value, work_folder  # noqa: E402

ANSWER_SECONDS = 90
SIGN_IN = "Sign In"
# The chat client's location bar (its combo box) and the tracker's status
# bar.
LOCATION = 758
TRACKER_STATUS = 59393
EXIT_TRACKER = 32786


class RunCommand:
    """tools/run.sh with its programs in folder, and what they record."""

    def __init__(self, build, folder):
        self.build = build
        self.folder = folder
        self.standin_exe = os.path.join(build, "standins", "standin.exe")
        self.browsertool_exe = os.path.join(build, "standins", "browsertool.exe")
        self.out_path = os.path.join(folder, "run.out")
        env = dict(os.environ)
        env.update({
            "ZU_RUN_BUILT": "1",
            "ZU_RUN_DIR": os.path.join(folder, "run"),
            "ZU_RUN_TREE": build,
            "ZUCHAT_BOX_LOG": os.path.join(folder, "zuchat-boxes.log"),
            "ZUCHAT_UI_LOG": os.path.join(folder, "zuchat-ui.log"),
            "PINGWELL_BOX_LOG": os.path.join(folder, "pingwell-boxes.log"),
            "PINGWELL_UI_LOG": os.path.join(folder, "pingwell-ui.log"),
        })
        self.env = env
        # A process group of its own: whatever it leaves running is ended
        # with it, and nothing else.
        self.proc = subprocess.Popen(["bash", RUN], stdout=open(self.out_path, "w"), stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL, env=env, start_new_session=True)

    def record(self, name):
        return read(os.path.join(self.folder, name))

    def server_log(self):
        return read(os.path.join(self.folder, "run", "server.log"))

    def wait(self, fetch, accept, what, seconds=ANSWER_SECONDS):
        value = wait_value(fetch, accept, seconds, step=0.3, alive=lambda: self.proc.poll() is None)
        if value is None:
            raise Failure("%s\n  run.sh said:\n    %s\n  tracker boxes:\n    %s\n  chat client boxes:\n    %s\n"
                          "  server tail:\n    %s" % (
                              what, "\n    ".join(read(self.out_path).splitlines()[-10:]),
                              "\n    ".join(self.record("pingwell-boxes.log").splitlines()[-5:]),
                              "\n    ".join(self.record("zuchat-boxes.log").splitlines()[-5:]),
                              "\n    ".join(self.server_log().splitlines()[-10:])))
        return value

    def tool(self, exe, *args):
        out = subprocess.run([WINE_EXEC, exe] + [str(a) for a in args], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, env=self.env, timeout=90)
        return out.returncode, out.stdout.decode("latin-1")

    def standin(self, *args):
        return self.tool(self.standin_exe, *args)

    def location(self):
        code, out = self.tool(self.browsertool_exe, "text", "ZuFrame", LOCATION)
        return out.strip() if code == 0 else None

    def stop(self):
        """The tracker ends through its Exit (the confirmation answered by
        its box log), the chat client through its window's close; run.sh
        then ends by itself. What is left after that is ended."""
        if self.proc.poll() is None:
            self.standin("post", "JoviantList", str(0x111), str(EXIT_TRACKER))
            self.standin("close", "ZuFrame", "20")
            try:
                self.proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                pass
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()


def newcomer_signs_in(build):
    """The tracker run.sh leaves at its Sign In dialog signs a newcomer in to
    the run command's own community: the buddy-list service answers his
    list, the status bar says Connected and no box says the connection
    failed. The chat client's location bar shows the page of the place it
    entered, or none while the browser has shown none."""
    folder = os.path.join(work_folder(build, "tests", "zuchat", "runcommand"), "newcomer")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    r = RunCommand(build, folder)
    try:
        r.wait(lambda: re.search(r"community server on 127\.0\.0\.1:\d+", read(r.out_path)), bool,
               "run.sh starts its community")
        r.wait(lambda: r.standin("children", SIGN_IN)[0] == 0, bool, "the tracker shows its Sign In dialog")
        for step in (("settext", SIGN_IN, "1008", "newcomer"), ("settext", SIGN_IN, "1009", "first try")):
            check(r.standin(*step)[0] == 0, "Sign In takes %s %s" % (step[0], step[2]))
        check(r.standin("press", SIGN_IN, "1")[0] == 0, "Sign In can be pressed")
        # A plain name may come with the tracker's "@buddy".
        r.wait(r.server_log, lambda log: re.search(r"newcomer(@buddy)? signed on", log),
               "the community signs the newcomer on")
        r.wait(lambda: r.standin("text", "JoviantList", str(TRACKER_STATUS))[1].strip(), lambda s: s == "Connected",
               "the tracker's status bar says Connected")
        r.wait(r.server_log, lambda log: re.search(r"buddy S from newcomer(@buddy)?:", log),
               "the tracker hands its list to the buddy-list service")
        boxes = r.record("pingwell-boxes.log")
        check("Unable to connect" not in boxes and "connection problem" not in boxes,
              "the tracker says it could not connect: %r" % boxes)

        # The chat client: signed on as Visitor, in the place of its start
        # page. The location bar names no other page: the community's
        # sign-on, which would put its directory page there, came before
        # the entry.
        entered = r.wait(lambda: [l.split(" ", 2)[2].rsplit(" ", 1)[0]
                                  for l in r.record("zuchat-ui.log").splitlines()
                                  if l.startswith("place EnteredPlace ")],
                         bool, "the chat client enters a place")
        check(any(e.lower().endswith("/welcome.htm") for e in entered),
              "the place entered is the start page's: %r" % entered)
        shown = r.location()
        check(shown is not None, "the location bar cannot be read")
        check(shown in ("",) + tuple(entered), "the location bar shows %r, the place entered is %r" % (
            shown, entered))
    finally:
        r.stop()


CASES = [("newcomer_signs_in", newcomer_signs_in)]


if __name__ == "__main__":
    args = arguments(__doc__)
    sys.exit(1 if run_cases(CASES, args.case, lambda case: case(os.path.abspath(args.build))) else 0)
