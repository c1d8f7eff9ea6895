"""ddeprobe (tests/ddeprobe) run beside a zuchat run, in its Wine prefix."""
import os
import subprocess

from harness import WINE_EXEC
from program_cases import wait_value


class Probe:
    """ddeprobe in the run's Wine prefix, writing its lines to a file."""

    def __init__(self, run, name, *steps):
        self.path = os.path.join(run.folder, name + ".txt")
        if os.path.exists(self.path):
            os.remove(self.path)
        exe = os.path.join(run.h.bin, "ddeprobe.exe")
        # What went wrong on the way (a failed transaction's error) goes
        # beside the lines, for the reader of a failed run.
        with open(os.path.join(run.folder, name + ".err"), "w") as errors:
            self.proc = subprocess.Popen([WINE_EXEC, exe, self.path] + [str(s) for s in steps], env=run.env(),
                                         stdout=subprocess.DEVNULL, stderr=errors, stdin=subprocess.DEVNULL)

    def lines(self):
        try:
            with open(self.path, encoding="latin-1") as f:
                return f.read().splitlines()
        except OSError:
            return []

    def finish(self, seconds=60):
        try:
            self.proc.wait(seconds)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        return self.lines()

    def wait_line(self, wanted, seconds=30):
        return wait_value(self.lines, lambda lines: wanted in lines, seconds) is not None

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class Notices:
    """A probe holding an advise loop on every notice of the client's DDE
    service for the whole run (started before the program, it waits for the
    service). expect() waits for a notice of an item whose bytes are the
    given ones, or whose decoded fields satisfy a predicate."""

    def __init__(self, run, name="notices"):
        import dde_records
        self.run = run
        self.records = dde_records
        steps = []
        for i, (topic, items) in enumerate(dde_records.NOTICES.items()):
            steps += ["connectwait" if i == 0 else "connect", "ZuChat", topic] + ([90] if i == 0 else [])
            for item in items:
                steps += ["advise", item]
        self.probe = Probe(run, name, *(steps + ["wait", 1000000, 3600]))

    def ready(self, seconds=90):
        """Whether every advise loop is set up: the probe waits for data,
        and the client's service took every topic and advise."""
        if not self.probe.wait_line("waiting", seconds):
            return False
        refused = [line for line in self.probe.lines() if line in ("connect fail", "advise fail")]
        return self.run.check(not refused, "the DDE probe's loops were not all set up: %r" % self.probe.lines()[:40])

    def seen(self, item):
        """The notices of item so far, as bytes, oldest first."""
        out = []
        for line in self.probe.lines():
            parts = line.split()
            if len(parts) == 4 and parts[0] == "data" and parts[2] == item:
                out.append(bytes.fromhex(parts[3]))
        return out

    def matching(self, item, wanted):
        if callable(wanted):
            return [d for d in self.seen(item) if (lambda f: f is not None and wanted(f))(
                self.records.decode(item, d))]
        return [d for d in self.seen(item) if d == wanted]

    def expect(self, item, wanted, count=1, seconds=30):
        ok = self.run.wait(lambda: len(self.matching(item, wanted)) >= count, seconds)
        return self.run.check(ok, "no %s notice %r; the loop saw %r" % (
            item, wanted if not callable(wanted) else "as wanted",
            [self.records.decode(item, d) for d in self.seen(item)[-4:]]))

    def stop(self):
        self.probe.stop()
