"""A file the programs under Wine cannot write, for the cases of a settings
file the user made read-only. Its mode is made read-only. Where the tests
run as root (who writes a read-only file anyway, and so does Wine run as
root) it is also made immutable; where the kernel refuses that too (a
container without the right to), a folder of the same name stands in its
place, which no one can open for writing, and the file comes back on
leaving. The block gets the file's bytes as they were: after it the file
must hold them still."""
import contextlib
import os
import subprocess


@contextlib.contextmanager
def unwritable(path):
    before = file_bytes(path)
    mode = os.stat(path).st_mode & 0o7777
    os.chmod(path, 0o444)
    immutable = False
    kept = None
    try:
        if os.geteuid() == 0:
            refused = os.environ.get("ZU_TEST_NO_CHATTR") or \
                subprocess.run(["chattr", "+i", path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT).returncode
            if refused:
                kept = path + ".kept"
                os.rename(path, kept)
                os.mkdir(path)
            else:
                immutable = True
        yield before
    finally:
        if immutable:
            subprocess.run(["chattr", "-i", path])
        if kept:
            os.rmdir(path)
            os.rename(kept, path)
        os.chmod(path, mode)


def file_bytes(path):
    with open(path, "rb") as f:
        return f.read()
