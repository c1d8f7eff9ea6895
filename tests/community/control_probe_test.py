#!/usr/bin/python3
"""The scripted community's control lines against the protocol library: a
chatprobe client stands in an auditorium place while the test runs every
kind of control line, and must read all that the server sends (no protocol
error, no closed connection) and report each event.

    control_probe_test.py --probe CHATPROBE [--runner WRAPPER]
"""
import argparse
import subprocess
import sys
import tempfile

from harness import PYTHON, SERVER
from process_lines import ProcessLines

URL = "http://example.org/hall"


# Control lines and what the probe must report after each.
STEPS = [
    ("service-add 9001 321", "OnServiceAdded id=9001 type=321"),
    ("service-msg 9001 22 the event starts", "OnServiceMessage request=0 service=9001 kind=22"),
    ("service-hex 9001 23 474946 a picture", "OnServiceMessage request=0 service=9001 kind=23"),
    ("service-remove 9001", "OnServiceRemoved id=9001"),
    ("bot amy 273", None),
    ("join amy %s 100 200" % URL, "OnAppeared amy"),
    ("say amy hello all", "OnData place from=amy request=5 text=hello all"),
    ("gesture amy Wave waving", "OnData place from=amy request=5 text=waving"),
    ("whisper amy 1 0 an instant message", "whispered from=amy"),
    ("whisperhex amy 0441 a command", "text=a command"),
    ("whisper self:273 4 4 from myself", "text=from myself"),
    ("move amy 300 300", "OnMoved amy from=open-area to=open-area key=300,300"),
    ("attr %s 23 slide-one" % URL, "OnAttributeSet open-area id=23"),
    ("group row 519 %s 4000 4000 10" % URL, "OnAppeared row"),
    ("into amy row", "OnMoved amy from=open-area to=row"),
    ("into probe row", "OnMoved probe from=open-area to=row"),
    ("sayin amy row in the row", "text=in the row"),
    ("groupmove row 4100 4100", "OnMoved row"),
    ("dissolve row", "OnRemoving row"),
    ("group pair 514:0x12 %s 5000 5000 2" % URL, "OnAppeared pair"),
    ("into amy pair", "OnMoved amy"),
    ("into probe pair", "OnMoved probe"),
    ("move amy 600 600", "OnMoved amy"),
    ("notice hello", "OnServerNotice text=hello"),
    ("sayhex amy 0406 vote now", "text=vote now"),
    ("broadcast 5 30 2 77 buy now", "OnBroadcast text="),
    ("locate 77 who is it", "OnLocateResult request=77"),
    ("servertext the server speaks", "OnServerText text=the server speaks"),
    ("option 1 9", "OnSendBlocked value=9"),
    ("unoption 1", "OnSendAllowed"),
    ("option 2 3", "OnDataChangeBlocked value=3"),
    ("unoption 2", "OnDataChangeAllowed"),
    ("memberrefused 9001 602", "OnMemberMessageRefused request=0"),
    ("operationrefused 4", "OnOperationRefused code=4"),
    ("request amy 27 0004", None),
    ("out amy", "OnMoved amy from=open-area to=outside-area"),
    ("bot ghost", None),
    ("forget ghost", None),
    # A hostile peer's floods: a group of the longest attribute list, and
    # sessions opened by the thousand, after which the connection goes on.
    ("bot maker", None),
    ("join maker %s 700 700" % URL, "OnAppeared maker"),
    ("groupcreate maker big 513 65535", "OnGroupCreated maker group=big"),
    ("sessionburst 100000 5000", None),
    ("sessionburst 200000 100 announce", None),
    ("notice after the sessions", "OnServerNotice text=after the sessions"),
    # Member searches (lines starting "probe:" go to the probe): records of
    # members and bots by name, as the flags ask, then scripted answers.
    ("bot Amelia", None),
    ("botcommunity Amelia 2", None),
    ("probe:/find 501 0 0 am", "request=501 text=am records=2 amy/1/0x801/1025/1/ Amelia/2/0x802/1025/1/"),
    ("probe:/find 502 1 0 Am", "request=502 text=Am records=1 Amelia/"),
    ("probe:/find 503 0 1 AMY", "request=503 text=AMY records=1 amy/"),
    ("probe:/find 504 0 1 am", "request=504 text=am records=0"),
    ("probe:/find 505 0 1 probe", "request=505 text=probe records=1 probe/1/0x801/1024/0/"),
    ("searchanswer Probe:0x801:519:1:Row_A PROBE", None),
    ("probe:/find 506 0 1 probe", "request=506 text=probe records=2 Probe/1/0x801/519/1/Row_A PROBE/1/0x802/1024/0/"),
    ("searchanswer -", None),
    ("probe:/find 507 0 1 amy", "request=507 text=amy records=0"),
    ("searchfail none", None),
    ("probe:/find 508 0 1 amy", None),
    ("probe:/find 509 0 1 amy", "request=509 text=amy records=1"),
    ("send probe %s 3000 3000" % (URL + "/annex"), "OnEnteredPlace name=%s/annex" % URL),
    ("eject 5", "OnDisconnected reason=220 value=5"),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--probe", required=True)
    ap.add_argument("--runner")
    args = ap.parse_args()
    # The server's log goes to a file: a pipe read only at the end would stop
    # the server once it filled.
    server_log = tempfile.TemporaryFile()
    server = subprocess.Popen([PYTHON, SERVER, "--port", "0", "--control", "--script", "greet+hello+community"],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=server_log)
    port = int(server.stdout.readline())
    failures = []

    def control(line):
        server.stdin.write((line + "\n").encode("latin-1"))
        server.stdin.flush()
        return server.stdout.readline().decode("latin-1").strip()

    control("place %s auditorium" % URL)
    control("audience %s 10 2 a full house" % URL)
    command = [args.probe, "--name", "probe", "--port", str(port), "--url", URL]
    probe = ProcessLines(([args.runner] if args.runner else []) + command)
    try:
        if not probe.wait_for("OnEnteredPlace", 60):
            failures.append("the probe did not enter the place")
        else:
            for line, seen in STEPS:
                if line.startswith("probe:"):
                    probe.proc.stdin.write((line[6:] + "\n").encode("latin-1"))
                    probe.proc.stdin.flush()
                    answer = "ok"
                else:
                    answer = control(line)
                if not answer.startswith("ok"):
                    failures.append("%r answered %r" % (line, answer))
                elif seen and not probe.wait_for(seen):
                    failures.append("after %r the probe did not report %r" % (line, seen))
            if probe.saw("request=508"):
                failures.append("a search the server was told to leave unanswered was answered")
            if any("OnClosed" in l for l in probe.lines[:-1]) or any("reason=222" in l for l in probe.lines):
                failures.append("the probe's connection failed")
        if not control("bogus").startswith("error"):
            failures.append("an unknown command was not refused")
    finally:
        try:
            probe.proc.stdin.close()
        except OSError:
            pass
        probe.proc.kill()
        probe.proc.wait()
        server.stdin.close()
        server.wait(timeout=10)
        server_log.seek(0)
        log = server_log.read().decode("latin-1")
    if failures:
        print("FAIL control lines")
        for f in failures:
            print("  " + f)
        print("  --- probe ---\n" + "\n".join("    " + l for l in probe.lines))
        print("  --- server ---\n" + log)
        return 1
    print("PASS control lines (%d steps)" % len(STEPS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
