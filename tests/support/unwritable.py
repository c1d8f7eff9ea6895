"""A file the programs under Wine cannot write, for the cases of a settings
file the user made read-only: its mode is read-only, and where the tests run
as root (who writes a read-only file anyway, and so does Wine run as root)
it is also made immutable. Back to writable on leaving the block, so that
the run's folder can be cleaned."""
import contextlib
import os
import subprocess


@contextlib.contextmanager
def unwritable(path):
    mode = os.stat(path).st_mode & 0o7777
    os.chmod(path, 0o444)
    immutable = False
    try:
        if os.geteuid() == 0:
            done = subprocess.run(["chattr", "+i", path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            if done.returncode != 0:
                raise RuntimeError("%s cannot be made unwritable for root here: chattr says %s"
                                   % (path, done.stdout.decode("latin-1").strip()))
            immutable = True
        yield
    finally:
        if immutable:
            subprocess.run(["chattr", "-i", path])
        os.chmod(path, mode)
