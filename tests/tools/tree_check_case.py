"""A test case for a tools/ check run on small trees of its own: a
temporary tree, files written into it, and the check's exit code and
output."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")


class TreeCheckCase(unittest.TestCase):
    # The check's file name under tools/.
    CHECK = None

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name

    def tearDown(self):
        self.dir.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)

    def run_check(self):
        done = subprocess.run([sys.executable, os.path.join(TOOLS, self.CHECK), self.root], capture_output=True,
                              text=True)
        return done.returncode, done.stdout
