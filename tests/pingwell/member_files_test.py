#!/usr/bin/python3
"""Whole-program checks of the files pingwell.exe keeps for each member,
under Wine against the scripted community: a member named like the list
every newcomer starts from keeps his list to himself, and a sign-on
refused under another member's name leaves that member's list file and
his copy at the list storage his own. What the community's presence and
storage services hear (its log) and the files in the program folder are
read from outside.

  member_files_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import frame_test  # noqa: E402
from frame_test import CAROL_PASSWORD, TICKET, Run  # noqa: E402
from program_cases import check, read  # noqa: E402

CAROL = "carol@example.com"
CAROL_LIST = "carol@ex.dat"
NEWBIE, NEWBIE_PASSWORD = "newbie@example.com", "newbie pw"
DAVE, DAVE_PASSWORD = "dave@example.com", "dave pw"
# A member the community knows as "default" signs on with the ticket as his
# password; the community folds the name's case.
frame_test.USERS += ",default=%s,%s=%s,%s=%s" % (TICKET, NEWBIE, NEWBIE_PASSWORD, DAVE, DAVE_PASSWORD)
ID_SIGN_IN = 32781
# His list: amy followed, x not allowed to see him.
OWN_LIST = "2\n[Not Allowed]\n1\nx\n[List]\nG Pals O\nB Amy amy\n"


def sign_in_as(r, name, password):
    """Sign In from the frame's command, as the user would switch members."""
    r.command(ID_SIGN_IN)
    r.shown(frame_test.SIGN_IN)
    r.sign_in(name, password)


def full_lists(r, member):
    """The full lists the member sent to the presence service, in order."""
    prefix = "buddy S from %s: " % member
    return [l.split(prefix, 1)[1] for l in r.server.log().splitlines() if prefix in l]


def uploads(r, member, extra):
    prefix = "store upload from %s extra=%d text=" % (member, extra)
    return [bytes.fromhex(l.split(prefix, 1)[1].strip()).decode("latin-1")
            for l in r.server.log().splitlines() if prefix in l]


def default_member(h):
    """A member named "default" (and "DEFAULT") has his list pushed by the
    storage; a new member signing on next starts from the built-in list,
    not from his: nothing of amy or x reaches the presence service under
    the newcomer's name, and no file the program falls back on holds his
    list."""
    for row in ("default", "DEFAULT"):
        r = Run(h, "named-" + row, {"Settings": {"ConfExit": "1", "BeepIM": "0", "BeepBuddy": "0"}})
        try:
            r.start("server:%s;%s" % (row, TICKET))
            r.expect_server("%s signed on" % row)
            r.wait(lambda: full_lists(r, row), bool, "%s's list goes to the presence service" % row)
            r.server("store-push %s %s" % (row, OWN_LIST.encode().hex()))
            r.wait(lambda: full_lists(r, row), lambda l: l[-1] == "visible=1 mode=1 follows=amy exceptions=x",
                   "%s's pushed list is his (amy followed, x not allowed)" % row)

            sign_in_as(r, NEWBIE, NEWBIE_PASSWORD)
            r.expect_server("%s signed on" % NEWBIE)
            first = r.wait(lambda: full_lists(r, NEWBIE), bool, "the newcomer's list goes to the presence service")[0]
            check(first == "visible=1 mode=1 follows= exceptions=",
                  "%s: the newcomer starts from the built-in list, not %s's: %r" % (row, row, first))
            r.end()
            fallback = [f for f in os.listdir(r.folder) if f.lower() == "default.dat"]
            check(not fallback or "amy" not in read(os.path.join(r.folder, fallback[0])),
                  "%s: %s's list is in the file every newcomer starts from (%s)" % (row, row, fallback))
        finally:
            r.stop()


def refused_member_switch(h):
    """carol is signed on with amy on her list; dave, who used this tracker
    before, follows ben. Sign In as dave is refused with a code the tracker
    retries after (206), and the retry signs dave on. His list is his own:
    his full list, his upload to the storage and his list file hold ben and
    nothing of carol's, and carol's file still holds amy."""
    dave_list, dave_settings = "dave@ex.dat", os.path.join(h.work, "refused-switch-dave.txt")
    r = Run(h, "refused-switch", {"Settings": {"ConfExit": "1", "BeepIM": "0", "BeepBuddy": "0"},
                                  "Users": {CAROL: CAROL_LIST},
                                  "Persons": {DAVE: "Z:" + dave_settings.replace("/", "\\")}}, last_name=CAROL)
    carol_path, dave_path = os.path.join(r.folder, CAROL_LIST), os.path.join(r.folder, dave_list)
    with open(carol_path, "w", newline="") as f:
        f.write("0\n[List]\nG Friends O\nB Amy amy\n")
    with open(dave_path, "w", newline="") as f:
        f.write("0\n[List]\nG Pals O\nB Ben ben\n")
    with open(dave_settings, "w", newline="") as f:
        f.write("[Users]\r\n%s=%s\r\n" % (DAVE, dave_list))
    try:
        r.start("server:%s;%s" % (CAROL, CAROL_PASSWORD))
        r.expect_server("buddy S from %s: visible=1 mode=1 follows=amy exceptions=\n" % CAROL)

        r.server("refuse-signon 206")
        sign_in_as(r, DAVE, DAVE_PASSWORD)
        r.expect_server("sign-on of b'%s' refused with 206" % DAVE)
        # The retry (every 2 s here) signs dave on.
        r.expect_server("%s signed on" % DAVE)
        r.server("store-ask %s 7" % DAVE)
        sent = r.wait(lambda: uploads(r, DAVE, 7), bool, "dave's list goes up when the storage asks")[0]
        check("B Ben ben" in sent and "amy" not in sent.lower(), "dave's upload is carol's list: %r" % sent)
        first = r.wait(lambda: full_lists(r, DAVE), bool, "dave's list goes to the presence service")[0]
        check(first == "visible=1 mode=1 follows=ben exceptions=", "dave's first full list: %r" % first)
        r.end()
        check("amy" not in read(dave_path).lower() and "B Ben ben" in read(dave_path),
              "dave's list file: %r" % read(dave_path))
        check("B Amy amy" in read(carol_path), "carol's own file keeps amy: %r" % read(carol_path))
    finally:
        r.stop()


CASES = [("default_member", default_member), ("refused_member_switch", refused_member_switch)]


if __name__ == "__main__":
    sys.exit(frame_test.run_main(__doc__, CASES))
