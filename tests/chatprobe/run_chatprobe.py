#!/usr/bin/python3
"""Runs chatprobe clients against the scripted server's community and checks
what each of them saw.

  run_chatprobe.py --probe CHATPROBE --server ZUSERVER [--runner WRAPPER]
                   [--cases NAME,...]

Each case starts its own server. A probe's input is a script of lines (see
ChatProbe.cpp); its "/wait" lines make the probes meet in order, and a wait
that times out makes the probe fail. The output of every probe is printed
when a case fails.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from listeners import free_port, start_listening  # noqa: E402
from process_lines import ProcessLines  # noqa: E402

USERS = "alice=wonderland,bob=builder,carol=carols,dave=d,erin=e,frank=f,gina=g,hal=h,ivy=i,joe=j"


class Server:
    def __init__(self, script):
        # The log goes to a file: a pipe nobody reads until the end would
        # stop the server once it filled.
        self.log = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(
            ["/usr/bin/python3", script, "--port", "0", "--entry-notices", "--script",
             "greet+hello+community:" + USERS],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log)
        self.port = int(self.proc.stdout.readline())

    def stop(self):
        self.proc.kill()
        self.proc.wait()
        self.log.seek(0)
        return self.log.read().decode("latin-1")


class Probe(ProcessLines):
    def __init__(self, args, name, port, extra=(), password=None):
        self.name = name
        users = dict(u.split("=") for u in USERS.split(","))
        command = [args.probe, "--name", name, "--password", password if password is not None else users.get(name, ""),
                   "--port", str(port), "--url", "http://example.org/lobby"] + list(extra)
        if args.runner:
            command = [args.runner] + command
        super().__init__(command)

    def send(self, *lines):
        self.proc.stdin.write(("\n".join(lines) + "\n").encode("latin-1"))
        self.proc.stdin.flush()

    def finish(self, timeout=60):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return -1


class Case:
    def __init__(self, args):
        self.args = args
        self.server = Server(args.server)
        self.probes = []
        self.failures = []
        self.expected = []

    def probe(self, name, extra=(), password=None):
        p = Probe(self.args, name, self.server.port, extra, password)
        self.probes.append(p)
        return p

    def check(self, ok, what):
        if not ok:
            self.failures.append(what)

    def expect(self, probe, *texts):
        """Checked once every probe has ended."""
        self.expected.append((probe, texts))

    def close(self, name):
        for p in self.probes:
            rc = p.finish()
            self.check(rc == 0, "%s exited with %s" % (p.name, rc))
        for probe, texts in self.expected:
            for text in texts:
                self.check(probe.saw(text), "%s did not see %r" % (probe.name, text))
        log = self.server.stop()
        if self.failures:
            print("FAIL %s" % name)
            for f in self.failures:
                print("  " + f)
            for p in self.probes:
                print("  --- %s ---" % p.name)
                for line in p.lines:
                    print("    " + line)
            print("  --- server ---\n" + log)
            return False
        print("PASS %s" % name)
        return True


def meet(args, extra=(), server=None):
    """Two members arrive, speak, whisper, move and leave."""
    c = server or Case(args)
    alice = c.probe("alice", extra)
    c.check(alice.wait_for("OnEnteredPlace"), "alice entered")
    bob = c.probe("bob", extra)
    alice.send("/wait OnAppeared bob", "hello from alice", "/wait text=hi alice", "/whisper bob psst bob",
               "/wait whispered from=bob", "/wait OnMoved bob", "/wait OnRemoving bob", "/quit")
    bob.send("/wait OnEnteredPlace", "/wait text=hello from alice", "hi alice", "/wait whispered from=alice",
             "/whisper alice psst alice", "/move 100 200", "/wait OnMoved bob", "/sleep 300", "/signoff",
             "/sleep 300", "/quit")
    for p in (alice, bob):
        p.finish()
    c.expect(alice, "OnSignedOn", "OnEnteredPlace name=http://example.org/lobby", "OnAppeared bob type=256",
             "OnData place from=alice request=5 text=hello from alice", "OnData place from=bob request=5 text=hi alice",
             "whispered from=bob", "text=psst alice", "OnMoved bob from=open-area to=open-area key=100,200",
             "OnRemoving bob reason=signed off", "OnServerNotice text=entered http://example.org/lobby")
    c.expect(bob, "OnEnteredPlace name=http://example.org/lobby", "members=2",
             "OnData place from=alice request=5 text=hello from alice", "whispered from=alice id=",
             "text=psst bob", "OnMoved bob from=open-area to=open-area key=100,200 value=0")
    for p in (alice, bob):
        c.check(not p.saw("TIMEOUT"), "%s timed out waiting" % p.name)
    return c.close("meet" + (" through a proxy" if extra else ""))


def refusals(args):
    """Sign-on refusals, whispers to nobody, notices, ending a binding, and
    the server's error and malformed messages that close the connection."""
    c = Case(args)
    wrong = c.probe("alice", password="guess")
    stranger = c.probe("mallory")
    c.check(wrong.wait_for("OnDisconnected reason=105"), "wrong password refused with 105")
    c.check(stranger.wait_for("OnDisconnected reason=104"), "unknown name refused with 104")
    wrong.send("/quit")
    stranger.send("/quit")
    carol = c.probe("carol")
    dave = c.probe("dave")
    erin = c.probe("erin")
    for p in (carol, dave, erin):
        c.check(p.wait_for("OnEnteredPlace"), p.name + " entered")
    carol.send("/whisperid 424242 anyone there", "/wait OnWhisperRefused target=424242 code=301",
               "!notice hello everyone", "/wait OnServerNotice text=hello everyone", "!end 321",
               "/wait OnDisconnected reason=321", "hello again", "/quit")
    c.check(dave.wait_for("OnServerNotice text=hello everyone"), "dave got the notice")
    c.check(dave.wait_for("OnRemoving carol"), "dave saw carol's binding end")
    dave.send("!error 230", "/wait OnClosed reason=230", "/quit")
    c.check(erin.wait_for("OnRemoving dave reason=connection closed"), "erin saw dave's connection close")
    erin.send("!garbage", "/wait OnClosed reason=222", "/quit")
    c.expect(carol, "OnDisconnected reason=321 value=0 signed-on=0 in-place=0", "> hello again result=7")
    c.expect(dave, "OnDisconnected reason=230", "OnClosed reason=230")
    c.expect(erin, "OnDisconnected reason=222", "OnClosed reason=222")
    return c.close("refusals and disconnects")


def crowd(args, count=10):
    """Many clients at once in one place, each hearing everyone else."""
    c = Case(args)
    names = [u.split("=")[0] for u in USERS.split(",")][:count]
    probes = [c.probe(n) for n in names]
    for p in probes:
        c.check(p.wait_for("OnEnteredPlace", 60), p.name + " entered")
    for p in probes:
        p.send("line from " + p.name)
    for p in probes:
        for other in names:
            c.check(p.wait_for("text=line from " + other, 30), "%s heard %s" % (p.name, other))
    for p in probes:
        p.send("/quit")
    return c.close("crowd of %d" % count)


def travel(args):
    """A member goes to another place: the first place sees it leave."""
    c = Case(args)
    gina = c.probe("gina")
    c.check(gina.wait_for("OnEnteredPlace"), "gina entered")
    hal = c.probe("hal")
    c.check(gina.wait_for("OnAppeared hal"), "gina saw hal")
    hal.send("/go http://example.org/elsewhere", "/wait OnEnteredPlace name=http://example.org/elsewhere", "/quit")
    c.check(gina.wait_for("OnRemoving hal reason=left for another place"), "gina saw hal leave")
    gina.send("/quit")
    c.expect(hal, "OnEnteringPlace object=hal name=http://example.org/elsewhere")
    return c.close("travel")


def through_proxy(args):
    microsocks = shutil.which("microsocks")
    if not microsocks:
        print("SKIP meet through a proxy: microsocks is not installed")
        return True
    port = free_port()
    proxy = start_listening([microsocks, "-i", "127.0.0.1", "-p", str(port)], port)
    try:
        # The SOCKS5 settings carry no port of the server: the debug settings
        # file names it.
        c = Case(args)
        ini = os.path.join(tempfile.mkdtemp(prefix="chatprobe"), "TMYDEBUG.INI")
        with open(ini, "w") as f:
            f.write("[Debug]\r\nZUS_PORT_NUM=%d\r\n" % c.server.port)
        return meet(args, ["--proxy", "socks5:127.0.0.1:%d" % port, "--ini", ini], c)
    finally:
        proxy.kill()
        proxy.wait()


CASES = {"meet": meet, "refusals": refusals, "crowd": crowd, "travel": travel, "proxy": through_proxy}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--probe", required=True)
    p.add_argument("--server", required=True)
    p.add_argument("--runner")
    p.add_argument("--cases", default=",".join(CASES))
    args = p.parse_args()
    ok = True
    for name in args.cases.split(","):
        ok = CASES[name](args) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
