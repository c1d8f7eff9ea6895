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
        self.proc = subprocess.Popen([WINE_EXEC, exe, self.path] + [str(s) for s in steps], env=run.env(),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     stdin=subprocess.DEVNULL)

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
