#!/usr/bin/python3
"""Whole-program tests of a chat client whose server leaves a member search
unanswered: the real zuchat.exe under Wine against the scripted community,
told to answer none of the next searches ("searchfail none"). Every wait
for the server ends: what waited for the search is told the member was not
found, the line stays where the user typed it, and the next try searches
again and goes.

    unanswered_search_test.py --build WIN32_TREE [--case NAME]...
"""
import re
import sys

from chat_test import MESSAGE, SEND, fill_send_im, open_send_im, send_im_dialog
import harness
from harness import Run, text
from identity_test import answer_in
from room_test import LOBBY, SETTINGS, enter

ELSEWHERE = "http://places.example/elsewhere"
ENTER = "13"
# The bound the client gives the server's answer (10 s), with room for a
# loaded machine.
ENDS_WITHIN = 45


def tab_line(run, s):
    # amy whispers from another place and her tab opens. The user's answer
    # waits for the search of her name, which the server leaves unanswered:
    # the tab says she was not found and keeps the line; Enter again
    # searches again, and the line goes.
    s("whisper amy 1 0 hello from amy")
    pane = text(504) + "amy"
    run.expect_pane(pane, "floating")
    s("searchfail none 1")
    answer_in(run, pane, "first answer")
    run.expect_server(r"search from Tester for amy: not answered")
    run.expect_shown(text(208) % "amy", pane=pane, seconds=ENDS_WITHIN)
    run.check(run.input_line(pane) == "first answer", "the line left the input: %r" % run.input_line(pane))
    run.check(run.server.count(r"whisper from Tester to amy") == 0, "the line went before the search was answered")
    run.require(run.standin("key", "ZuFrame|" + pane, ENTER) == 0, "Enter reached no tab")
    run.expect_server(r"search from Tester for amy \(case 0, exact 1\): 1 found")
    run.expect_server(r"whisper from Tester to amy .*text=first answer")
    run.check(run.wait(lambda: run.input_line(pane) == ""), "the line that went stayed in the input: %r" %
              run.input_line(pane))


def dialog_line(run, s):
    # The Send Instant Message dialog's search of the typed name is left
    # unanswered: "not found", and the dialog takes its input again; Send
    # once more searches again and sends.
    dialog = open_send_im(run)
    s("searchfail none 1")
    fill_send_im(run, dialog, "amy", "from the dialog")
    run.standin("command", dialog, str(SEND))
    run.expect_server(r"search from Tester for amy: not answered")
    run.expect_box("User amy not found.", seconds=ENDS_WITHIN)
    run.check(send_im_dialog(run) == dialog, "the dialog did not stay open")
    run.check(run.server.count(r"whisper from Tester to amy .*text=from the dialog") == 0,
              "the message went before the search was answered")
    run.standin("command", dialog, str(SEND))
    run.expect_server(r"whisper from Tester to amy .*text=from the dialog")
    run.check(run.wait(lambda: send_im_dialog(run) is None), "the dialog stayed open after sending")


ROWS = [("a line typed in the member's tab", tab_line), ("a line of the Send Instant Message dialog", dialog_line)]


def case_unanswered_search(h):
    run = Run(h, "unanswered_search", SETTINGS % ("", ""), users="tester=")
    try:
        s = run.server
        s("place %s page" % LOBBY)
        s("place %s page" % ELSEWHERE)
        s("bot amy")
        s("join amy %s" % ELSEWHERE)
        enter(run)
        for what, row in ROWS:
            print("  row: %s" % what, flush=True)
            run.mark()
            row(run, s)
            run.alive()
        sent = re.findall(r"whisper from Tester to \S+ .*", s.log(), re.I)
        run.check(len(sent) == 2, "one whisper each: %r" % sent)
        run.finish()
    finally:
        run.stop()


CASES = [("unanswered_search", case_unanswered_search)]


if __name__ == "__main__":
    sys.exit(harness.main(__doc__, CASES))
