#!/usr/bin/python3
"""Whole-program check of pingwell.exe's list file under a crash: the
sign-on rewrites the list file (its lines ending as the system's text
files do), and the tracker is killed after the new file is written and
flushed but before it is moved into place (TMY_TEST_SAVE_PAUSE stops that
save there). The file holds the old list whole, never an empty or a
partial one; started again, the tracker removes the new file the crash
left, signs on with the old list, and the copy the server pushes replaces
it whole.

  save_crash_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import frame_test  # noqa: E402
from frame_test import CAROL_PASSWORD, Run  # noqa: E402
from program_cases import check, read  # noqa: E402

CAROL = "carol@example.com"
LIST_FILE = "carol@ex.dat"


def killed_between_write_and_move(h):
    r = Run(h, "save_crash", {"Settings": {"ConfExit": "1"}, "Users": {CAROL: LIST_FILE}}, last_name=CAROL)
    path = os.path.join(r.folder, LIST_FILE)
    paused = path + ".paused"
    # Line feeds alone: the rewrite differs from it in every line end.
    old = b"1\n[Allowed]\n1\namy\n[List]\nG Friends O\nB Amy;Lee amy\nB Bo bo\n"
    with open(path, "wb") as f:
        f.write(old)
    pushed = "0\n[List]\nG Pals O\nB Cy cy\n"
    os.environ["TMY_TEST_SAVE_PAUSE"] = LIST_FILE
    try:
        r.start("server:%s;%s" % (CAROL, CAROL_PASSWORD))
        # The mark is whole once its line has ended.
        r.wait(lambda: read(paused) if os.path.exists(paused) else "", lambda t: t.endswith("\n"),
               "the sign-on's save of the list stops before its move")
        # The crash: the process ends at once, nothing of it runs on.
        r.proc.kill()
        r.proc.wait()
        with open(path, "rb") as f:
            kept = f.read()
        check(kept == old, "after the crash the list file holds %r, not the old list" % kept[:80])
        # The stopped save names its new file in the pause mark.
        with open(paused) as f:
            temp = os.path.join(r.folder, f.read().strip())
        with open(temp, "rb") as f:
            new = f.read()
        check(new == old.replace(b"\n", b"\r\n"), "the new file beside it holds %r" % new[:80])

        # Started again without the pause: the old list is read, and the
        # next copy the server pushes replaces it whole.
        del os.environ["TMY_TEST_SAVE_PAUSE"]
        os.remove(paused)
        r.start("server:%s;%s" % (CAROL, CAROL_PASSWORD))
        r.expect_server("buddy S from %s: visible=1 mode=0 follows=amy,bo exceptions=amy\n" % CAROL)
        check(not os.path.exists(temp), "the new file the crash left is still there after the start")
        r.server("store-push %s %s" % (CAROL, pushed.encode().hex()))
        r.wait(lambda: read(path).replace("\r\n", "\n"), lambda t: t == pushed, "the pushed list is the file")
        left = [n for n in os.listdir(r.folder) if n.startswith(LIST_FILE + ".") and n.endswith(".new")]
        check(not left, "new files are left beside the list: %r" % left)
        r.end()
    finally:
        os.environ.pop("TMY_TEST_SAVE_PAUSE", None)
        r.stop()


CASES = [("killed_between_write_and_move", killed_between_write_and_move)]


if __name__ == "__main__":
    sys.exit(frame_test.run_main(__doc__, CASES))
