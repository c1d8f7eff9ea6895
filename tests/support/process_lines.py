"""A child process whose output lines are gathered as they come, so that a
test can wait for a line without blocking on the pipe."""
import queue
import subprocess
import threading
import time


class ProcessLines:
    def __init__(self, command):
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT)
        self.lines = []
        self.arrived = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.proc.stdout:
            line = raw.decode("latin-1").rstrip("\r\n")
            self.lines.append(line)
            self.arrived.put(line)
        self.ended = True
        self.arrived.put(None)

    ended = False

    def saw(self, text):
        return any(text in line for line in self.lines)

    def wait_for(self, text, timeout=60):
        """True once a line holding text has come; False after timeout, or as
        soon as the process has closed its output without printing it."""
        end = time.time() + timeout
        while time.time() < end:
            if self.saw(text):
                return True
            if self.ended:
                return self.saw(text)
            try:
                self.arrived.get(timeout=0.1)
            except queue.Empty:
                pass
        return self.saw(text)
